// The yardstick for the start-up benchmark: a bare Qt dialog with the same twelve
// controls as tarnik's conversion dialog, placed by hand. Linked with
// first_paint_probe.cpp, as tarnik_startup is.
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dlg;
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    dlg.setFont(font);
    dlg.setWindowTitle(QStringLiteral("tarnik"));
    dlg.setFixedSize(560, 350);
    auto at = [](QWidget* w, int x, int y, int cx, int cy) { w->setGeometry(x, y, cx, cy); };
    at(new QGroupBox(QStringLiteral("从时间到整型"), &dlg), 40, 33, 494, 114);
    at(new QLabel(QStringLiteral("时间"), &dlg), 51, 70, 86, 25);
    at(new QLabel(QStringLiteral("整型"), &dlg), 51, 107, 86, 25);
    at(new QLineEdit(&dlg), 140, 68, 292, 26);
    at(new QLineEdit(&dlg), 140, 107, 292, 26);
    at(new QGroupBox(QStringLiteral("从整型到时间"), &dlg), 40, 180, 494, 114);
    at(new QLabel(QStringLiteral("整型"), &dlg), 54, 217, 86, 25);
    at(new QLabel(QStringLiteral("时间"), &dlg), 54, 254, 86, 25);
    at(new QLineEdit(&dlg), 144, 215, 292, 26);
    at(new QLineEdit(&dlg), 144, 254, 292, 26);
    at(new QPushButton(QStringLiteral("转换"), &dlg), 453, 212, 60, 68);
    at(new QPushButton(QStringLiteral("转换"), &dlg), 450, 67, 60, 68);
    return dlg.exec();
}
