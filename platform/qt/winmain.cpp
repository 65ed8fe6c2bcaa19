// The process entry hands over to the framework's entry, as a Windows program's does.
#include "cwinapp.h"

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
