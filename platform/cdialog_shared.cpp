// What CDialog does alike on every system: its message map, data exchange, the
// default OnInitDialog, OnOK and OnCancel, over each system's cdialog.h, and where a
// hint stands.
#include "cdialog.h"

#include "hint_placement.h"

#include <algorithm>
#include <vector>

BEGIN_MESSAGE_MAP(CDialog, CCmdTarget)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

HintRect PlaceHint(const HintRect& client, std::span<const HintRect> controls, const HintRect& field, int width,
                   int height, int margin)
{
    // The rows the controls take, each widened by the margin, in order from the top.
    std::vector<std::pair<int, int>> taken;
    for (const HintRect& c : controls) taken.emplace_back(c.top - margin, c.bottom + margin);
    std::sort(taken.begin(), taken.end());
    // The free bands between them, within the client area less its margin.
    std::vector<std::pair<int, int>> bands;
    int from = client.top + margin;
    for (const auto& [top, bottom] : taken) {
        if (top > from) bands.emplace_back(from, std::min(top, client.bottom - margin));
        from = std::max(from, bottom);
    }
    if (client.bottom - margin > from) bands.emplace_back(from, client.bottom - margin);

    const std::pair<int, int>* best = nullptr;
    auto distance = [&](const std::pair<int, int>& b) {
        return b.second <= field.top ? field.top - b.second : b.first - field.bottom;
    };
    for (const auto& b : bands) {
        if (b.second - b.first < height) continue;
        if (!best || distance(b) < distance(*best)) best = &b;
    }
    const bool fits = best != nullptr;
    if (!fits)
        for (const auto& b : bands)
            if (!best || b.second - b.first > best->second - best->first) best = &b;

    HintRect r{};
    r.left = std::max(client.left + margin, std::min(field.left, client.right - margin - width));
    r.top = !best ? client.top : fits && best->second <= field.top ? best->second - height : best->first;
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}
