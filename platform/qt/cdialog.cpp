// CDialog on QDialog: template layout, data exchange, keyboard, system menu.
#include "cdialog.h"

#include "cwinapp_shared.h"

#include "cwinapp.h"
#include "hint_placement.h"
#include "qt_text.h"

#include <QApplication>
#include <algorithm>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QToolTip>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

// ---- CMenu --------------------------------------------------------------------

CMenu::CMenu(CDialog* owner) : m_owner(owner), m_menu(owner) {}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CString& newItem)
{
    if (nFlags & MF_SEPARATOR) {
        m_menu.addSeparator();
        return TRUE;
    }
    QAction* action = m_menu.addAction(QStringFromCString(newItem));
    m_items[UINT(nIDNewItem)] = action;
    CDialog* owner = m_owner;
    // As a posted WM_SYSCOMMAND: handled once the menu has closed.
    QObject::connect(action, &QAction::triggered, owner, [owner, nIDNewItem] {
        QTimer::singleShot(0, owner, [owner, nIDNewItem] { owner->SendSysCommand(UINT(nIDNewItem)); });
    });
    return TRUE;
}

void CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    if (const auto it = m_items.find(nIDCheckItem); it != m_items.end()) {
        it->second->setCheckable(true);
        it->second->setChecked(nCheck & MF_CHECKED);
    }
}

// ---- data exchange ------------------------------------------------------------

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* edit = dynamic_cast<QLineEdit*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (!edit) return;
    if (pDX->m_bSaveAndValidate) {
        value = CStringFromQString(edit->text());
    } else if (CStringFromQString(edit->text()) != value) {
        // Compared in the field's own form: a control whose text the field already
        // holds keeps it as shown, even characters CP936 has no room for.
        edit->setText(QStringFromCString(value));
    }
}

// ---- CDialog ------------------------------------------------------------------

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : QDialog(pParentWnd), m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog() = default;

namespace {

// Windows' dialog base units of a font: the average width of the 52 Latin letters,
// rounded, and the font's height.
QSize BaseUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize((width / 26 + 1) / 2, fm.height());
}

int MulDiv(int a, int b, int c)
{
    return int((std::int64_t(a) * b + c / 2) / c);
}

// The widget of one template item, its text set (a label, a field, a button, ...).
QWidget* MakeControl(const DialogItem& item, QWidget* parent)
{
    const QString text = QString::fromUtf8(item.text ? item.text : "");
    switch (item.kind) {
    case ControlKind::GroupBox: return new QGroupBox(text, parent);
    case ControlKind::Static: {
        auto* label = new QLabel(text, parent);
        Qt::Alignment align = item.style & SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
        align |= item.style & SS_CENTERIMAGE ? Qt::AlignVCenter : Qt::AlignTop;
        label->setAlignment(align);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        if (HICON icon = AfxLoadIcon(item.iconId)) label->setPixmap(icon->pixmap(32, 32));
        return label;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(item.style & ES_READONLY);
        edit->setFrame(item.style & WS_BORDER);
        if (item.style & ES_READONLY) {
            // On the dialog's own face, as Windows draws a read-only edit: output
            // tells itself from input at a glance.
            QPalette palette = edit->palette();
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
            edit->setPalette(palette);
        }
        return edit;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        button->setDefault(item.style & BS_DEFPUSHBUTTON);
        return button;
    }
    }
    return new QWidget(parent);
}

Qt::WindowFlags WindowFlagsOf(unsigned style)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (style & WS_CAPTION) flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

void CDialog::BuildFromTemplate()
{
    if (m_built) return;
    m_built = true;
    m_template = AfxFindDialogTemplate(m_nIDTemplate);
    if (!m_template) return;
    const DialogTemplate& t = *m_template;

    // The template's face first; where it is not installed, fontconfig's substitute
    // for it, and Qt's own fallback for any glyph that one lacks.
    QFont font;
    font.setFamilies({QString::fromUtf8(t.fontFace), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(t.pointSize);
    setFont(font);
    const QSize base = BaseUnits(font);
    auto toPixels = [&](int x, int y, int cx, int cy) {
        return QRect(MulDiv(x, base.width(), 4), MulDiv(y, base.height(), 8), MulDiv(cx, base.width(), 4),
                     MulDiv(cy, base.height(), 8));
    };

    setWindowTitle(QString::fromUtf8(t.caption));
    setWindowFlags(WindowFlagsOf(t.style));
    setFixedSize(toPixels(0, 0, t.cx, t.cy).size()); // a modal frame does not resize

    QWidget* previousTabStop = nullptr;
    for (const DialogItem& item : t.items) {
        QWidget* w = MakeControl(item, this);
        if (auto* button = qobject_cast<QPushButton*>(w))
            connect(button, &QPushButton::clicked, this, [this, id = UINT(item.id)] { SendCommand(id); });
        QRect r = toPixels(item.x, item.y, item.cx, item.cy);
        if (item.kind == ControlKind::Icon) r.setSize(QSize(32, 32)); // an icon control takes its icon's size
        w->setGeometry(r);
        // Lines broken at "\n" and where the control ends, as the Windows build breaks
        // a static text's that is not a single centred line.
        if (auto* label = qobject_cast<QLabel*>(w);
            label && item.kind == ControlKind::Static && !(item.style & SS_CENTERIMAGE))
            label->setText(BrokenLines(label->text(), label->font(), r.width()));
        w->setFocusPolicy(item.style & WS_TABSTOP ? Qt::StrongFocus : Qt::NoFocus);
        if (item.style & WS_TABSTOP) {
            if (previousTabStop) setTabOrder(previousTabStop, w);
            previousTabStop = w;
        }
        if (item.kind == ControlKind::GroupBox) w->lower(); // a frame behind the controls it holds
        w->installEventFilter(this);                        // the menu keys, before the control takes them
        m_itemWidgets.push_back(w);
    }
}

QWidget* CDialog::GetDlgItem(int nID) const
{
    if (nID == IDC_STATIC || !m_template) return nullptr;
    for (size_t k = 0; k < m_itemWidgets.size(); ++k)
        if (m_template->items[k].id == nID) return m_itemWidgets[k];
    return nullptr;
}

void CDialog::GotoDlgCtrl(QWidget* control)
{
    if (!control) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

QWidget* CDialog::GetTemplateItemWidget(size_t index) const
{
    return index < m_itemWidgets.size() ? m_itemWidgets[index] : nullptr;
}

QPushButton* CDialog::DefaultButton() const
{
    for (QWidget* w : m_itemWidgets)
        if (auto* b = dynamic_cast<QPushButton*>(w); b && b->isDefault()) return b;
    return nullptr;
}

BOOL CDialog::InitWindow()
{
    BuildFromTemplate();
    // A dialog made without a parent is owned by the window that is active when it
    // runs, as on Windows: transient for it (no taskbar entry of its own) and
    // centred over it.
    if (!parentWidget()) {
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner) owner = QApplication::activeWindow();
        if (!owner && AfxGetApp()) owner = AfxGetApp()->m_pMainWnd;
        if (owner && owner != this && owner->isVisible()) setParent(owner, windowFlags());
    }
    BOOL focusFirst = TRUE;
    AfxCallGuarded([&] { focusFirst = OnInitDialog(); });
    if (focusFirst) {
        for (const DialogItem& item : m_template ? m_template->items : std::span<const DialogItem>{})
            if ((item.style & WS_TABSTOP) && GetDlgItem(item.id)) {
                GetDlgItem(item.id)->setFocus(Qt::TabFocusReason);
                break;
            }
    }
    return m_template != nullptr;
}

BOOL CDialog::Create()
{
    if (!InitWindow()) return FALSE;
    show();
    return TRUE;
}

void ActivateOwnerOf(QWidget* window)
{
    if (QWidget* owner = window->parentWidget(); owner && owner->isVisible()) owner->window()->activateWindow();
}

INT_PTR CDialog::DoModal()
{
    if (!InitWindow()) return -1;
    const INT_PTR result = exec(); // shows the window modally: it must not be visible before
    ActivateOwnerOf(this);
    return result;
}

void CDialog::EndDialog(int nResult)
{
    HideBalloonTip();
    done(nResult);
}

CMenu* CDialog::GetSystemMenu(BOOL bRevert)
{
    if (bRevert || !m_sysMenu) {
        m_sysMenu = std::make_unique<CMenu>(this);
        m_sysMenu->AppendMenu(MF_STRING, SC_CLOSE, CStringFromQString(QStringLiteral("关闭(&C)")));
    }
    return bRevert ? nullptr : m_sysMenu.get();
}

void CDialog::SetTopmost(BOOL bTopmost)
{
    // On the window itself, not the widget: the widget would hide and show again to
    // take new flags, which ends a modal run.
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, bTopmost);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, bTopmost); // not shown yet
}

void CDialog::SetIcon(HICON hIcon, BOOL /*bBigIcon: one QIcon holds every size*/)
{
    if (hIcon) setWindowIcon(*hIcon);
}

void CDialog::ShowBalloonTip(int nID, const CString& text)
{
    auto* field = qobject_cast<QLineEdit*>(GetDlgItem(nID));
    if (!field) return;
    // Two dialog units, a quarter of the font's height: the hint's room from the
    // controls and the client area's edges. Inside, as a Windows tip is drawn: one
    // unit between the text and a border of one pixel in a mid grey, on the tips'
    // own face.
    const int margin = QFontMetrics(font()).height() / 4, padding = std::max(1, margin / 2);
    if (!m_balloon) {
        m_balloon = new QLabel(this, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint);
        m_balloon->setObjectName(QStringLiteral("balloonTip"));
        m_balloon->setAttribute(Qt::WA_ShowWithoutActivating);
        m_balloon->setTextFormat(Qt::PlainText);
        m_balloon->setFont(font()); // the dialog's, as its layout scales with it
        const QPalette tips = QToolTip::palette();
        m_balloon->setStyleSheet(QStringLiteral("QLabel#balloonTip { background: %1; color: %2; border: 1px solid %3; "
                                                "padding: %4px; }")
                                     .arg(tips.color(QPalette::ToolTipBase).name(),
                                          tips.color(QPalette::ToolTipText).name(), tips.color(QPalette::Dark).name())
                                     .arg(padding));
    }
    disconnect(m_balloonEdit);
    m_balloonEdit = connect(field, &QLineEdit::textEdited, this, [this] { HideBalloonTip(); });
    // Lines no wider than the client area, less the hint's room, padding and border.
    const int room = width() - 2 * margin - 2 * (padding + 1);
    m_balloon->setText(BrokenLines(QStringFromCString(text), m_balloon->font(), room));
    m_balloon->setWordWrap(false);
    const QSize size = m_balloon->sizeHint();
    m_balloon->setFixedSize(size);
    std::vector<HintRect> controls;
    for (QWidget* w : m_itemWidgets) {
        const QRect g = w->geometry();
        controls.push_back({g.left(), g.top(), g.right() + 1, g.bottom() + 1});
    }
    const QRect f = field->geometry();
    const HintRect at =
        PlaceHint({0, 0, width(), height()}, controls, {f.left(), f.top(), f.right() + 1, f.bottom() + 1}, size.width(),
                  size.height(), margin);
    m_balloon->move(mapToGlobal(QPoint(at.left, at.top)));
    m_balloon->show();
}

void CDialog::moveEvent(QMoveEvent* e)
{
    HideBalloonTip();
    QDialog::moveEvent(e);
}

void CDialog::HideBalloonTip()
{
    disconnect(m_balloonEdit);
    if (m_balloon) m_balloon->hide();
}

QWidget* CDialog::BalloonTip() const
{
    return m_balloon && m_balloon->isVisible() ? m_balloon : nullptr;
}

void CDialog::SendCommand(UINT nID)
{
    HideBalloonTip(); // a command's result speaks for itself
    AfxCallGuarded([&] {
        if (!OnCmdMsg(nID))
            if (CWinApp* app = AfxGetApp()) app->OnCmdMsg(nID);
    });
}

void CDialog::SendSysCommand(UINT nID, LPARAM lParam)
{
    HideBalloonTip();
    AfxCallGuarded([&] { OnSysCommand(nID, lParam); });
}

void CDialog::OpenSystemMenu(const QPoint& globalPos)
{
    GetSystemMenu(FALSE)->GetQMenu()->popup(globalPos);
}

void CDialog::OnSysCommand(UINT nID, LPARAM)
{
    if ((nID & 0xFFF0) == SC_CLOSE) SendCommand(IDCANCEL);
}

void CDialog::keyPressEvent(QKeyEvent* e)
{
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods != Qt::NoModifier) break;
        // A focused button takes Enter; otherwise the default button, else IDOK.
        if (auto* b = dynamic_cast<QPushButton*>(focusWidget()); b && b->window() == this) {
            b->click();
        } else if (QPushButton* def = DefaultButton()) {
            def->click();
        } else {
            SendCommand(IDOK);
        }
        return;
    case Qt::Key_Escape:
        if (mods != Qt::NoModifier) break;
        SendCommand(IDCANCEL);
        return;
    case Qt::Key_F1:
        if (mods != Qt::NoModifier) break;
        SendCommand(ID_HELP);
        return;
    default:
        if (const UINT command = AcceleratorCommand(e)) {
            SendCommand(command);
            return;
        }
        if (!IsSystemMenuKey(e)) break;
        OpenSystemMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    QWidget::keyPressEvent(e);
}

bool CDialog::IsSystemMenuKey(const QKeyEvent* e)
{
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Space && mods == Qt::AltModifier) ||
           (e->key() == Qt::Key_F10 && mods == Qt::NoModifier);
}

UINT CDialog::AcceleratorCommand(const QKeyEvent* e) const
{
    const AcceleratorTable* table = AfxFindAccelerators(m_nIDTemplate);
    if (!table) return 0;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    unsigned pressed = mods & Qt::MetaModifier ? 0x100u : 0u; // no accelerator has it
    if (mods & Qt::ShiftModifier) pressed |= FSHIFT;
    if (mods & Qt::ControlModifier) pressed |= FCONTROL;
    if (mods & Qt::AltModifier) pressed |= FALT;
    for (const AcceleratorEntry& a : table->entries)
        if (unsigned(e->key()) == a.key && pressed == a.modifiers) return a.command; // Qt::Key_A.. are 'A'..
    return 0;
}

bool CDialog::eventFilter(QObject* watched, QEvent* e)
{
    // Alt+Space, F10 and the accelerators act from whichever control has the focus:
    // an edit would type the space, a button would click on it. The shortcut stage
    // is claimed too, so that no shortcut of Qt's takes the key first.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (IsSystemMenuKey(key)) {
            if (e->type() == QEvent::KeyPress) OpenSystemMenu(mapToGlobal(QPoint(0, 0)));
            e->accept();
            return true;
        }
        if (const UINT command = AcceleratorCommand(key)) {
            if (e->type() == QEvent::KeyPress) SendCommand(command);
            e->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void CDialog::contextMenuEvent(QContextMenuEvent* e)
{
    OpenSystemMenu(e->globalPos());
}

void CDialog::reject()
{
    SendCommand(IDCANCEL); // the close box
}
