// The two dialog templates as laid out on screen: every control where the template
// puts it, nothing clipped or overlapping, Chinese text in a font that has it. Also
// writes PNGs of both dialogs for a person to look at.
#include "dialog_driver.h"

#include "app_icon.h"
#include "resource_tables.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Placed {
    const DialogItem* item;
    QWidget* widget;
    QRect rect;
};

std::vector<Placed> PlacedControls(CDialog& dlg)
{
    std::vector<Placed> placed;
    const DialogTemplate* t = dlg.GetTemplate();
    for (size_t k = 0; k < t->items.size(); ++k)
        if (QWidget* w = dlg.GetTemplateItemWidget(k)) placed.push_back({&t->items[k], w, w->geometry()});
    return placed;
}

void CheckLayout(CDialog& dlg, const char* name)
{
    const std::vector<Placed> placed = PlacedControls(dlg);
    ASSERT_EQ(placed.size(), dlg.GetTemplate()->items.size()) << name;
    const QRect client = dlg.rect();
    for (const Placed& p : placed) {
        const std::string what = std::string(name) + " control at " + std::to_string(p.item->x) + "," +
                                 std::to_string(p.item->y) + " " + (p.item->text ? p.item->text : "");
        EXPECT_TRUE(client.contains(p.rect)) << what;

        // Each control inside the group box that holds it in the template.
        if (p.item->kind != ControlKind::GroupBox) {
            for (const Placed& g : placed) {
                if (g.item->kind == ControlKind::GroupBox && p.item->y > g.item->y &&
                    p.item->y < g.item->y + g.item->cy) {
                    EXPECT_TRUE(g.rect.contains(p.rect)) << what;
                }
            }
        }

        // No two controls overlap (group boxes frame others and are left out).
        for (const Placed& q : placed) {
            if (&p < &q && p.item->kind != ControlKind::GroupBox && q.item->kind != ControlKind::GroupBox) {
                EXPECT_FALSE(p.rect.intersects(q.rect)) << what << " overlaps " << (q.item->text ? q.item->text : "");
            }
        }

        // Texts fit, in the font actually used, and that font has Chinese glyphs.
        const QString text = QString::fromUtf8(p.item->text ? p.item->text : "");
        if (text.isEmpty()) continue;
        const QFont font = p.widget->font();
        const QFontMetrics fm(font);
        EXPECT_TRUE(QFontDatabase::writingSystems(QFontInfo(font).family()).contains(QFontDatabase::SimplifiedChinese))
            << what << ": font " << QFontInfo(font).family().toStdString();
        const QString glyphs = QString(text).remove(QLatin1Char('\n')); // line ends draw nothing
        for (const QChar c : glyphs)
            EXPECT_TRUE(fm.inFont(c)) << what << ": no glyph for U+" << std::hex << int(c.unicode());
        auto* label = dynamic_cast<QLabel*>(p.widget);
        // A label's lines as broken to its width; other controls' texts on one line.
        const QStringList lines = label ? label->text().split(QLatin1Char('\n')) : QStringList{text};
        QSize need(0, int(lines.size() - 1) * fm.lineSpacing() + fm.height());
        for (const QString& line : lines) need.setWidth(std::max(need.width(), fm.horizontalAdvance(line.trimmed())));
        QSize room = p.rect.size();
        if (p.item->kind == ControlKind::PushButton) room -= QSize(8, 4);
        if (p.item->kind == ControlKind::GroupBox) room.setWidth(room.width() - 16);
        EXPECT_LE(need.width(), room.width()) << what;
        EXPECT_LE(need.height(), room.height()) << what;
    }
}

} // namespace

TEST_F(ConverterDialog, LayoutFollowsTemplateWithNothingClipped)
{
    CheckLayout(*dlg, "converter");

    Type(IDC_TIME_IN, QStringLiteral("2013/05/20 13:14:15"));
    Click(IDC_TO_MILLIS);
    Type(IDC_MILLIS_IN, QStringLiteral("1369026855000"));
    Click(IDC_TO_TIME);
    Screenshot(*dlg, "converter.png");
}

TEST(AboutBox, LayoutFollowsTemplateWithNothingClipped)
{
    CAboutBox about;
    ASSERT_TRUE(about.Create());
    QApplication::processEvents();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 tarnik"));
    CheckLayout(about, "about");
    Screenshot(about, "about.png");
    about.EndDialog(IDOK);
}

TEST(HelpBox, LayoutFollowsTemplateWithNothingClipped)
{
    CHelpBox help;
    ASSERT_TRUE(help.Create());
    QApplication::processEvents();
    CheckLayout(help, "help");
    Screenshot(help, "help-box.png");
    help.EndDialog(IDOK);
}

TEST(Resources, IconAndVersionBlock)
{
    // The picture at every size: a rounded tile, so clear corners, an opaque middle,
    // and the white clock face at the centre.
    EXPECT_EQ(AfxLoadIcon(IDI_APP)->availableSizes(), QList<QSize>{QSize(48, 48)});
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage icon = DrawAppIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 4, size / 2)), 255) << size;
        const QColor centre = icon.pixelColor(size / 2 - size / 12, size / 2 + size / 12);
        EXPECT_GT(centre.lightness(), 200) << size;
    }

    const VersionBlock& v = *kTarnikResources.version;
    for (const unsigned* version : {v.fileVersion, v.productVersion})
        EXPECT_EQ(std::vector<unsigned>(version, version + 4), (std::vector<unsigned>{1, 0, 0, 1}));
    EXPECT_EQ(v.language, 0x0804u);
    std::map<std::string, std::string> strings(v.strings.begin(), v.strings.end());
    EXPECT_EQ(strings["ProductName"], "tarnik 应用程序");
    EXPECT_EQ(strings["FileVersion"], "1, 0, 0, 1");
    EXPECT_EQ(strings["LegalCopyright"], kRightsNotice);
}
