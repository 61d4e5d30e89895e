/*
 * Turns a tree of Node descriptions into Qt widgets and layouts on a form. Each Node holds a
 * shared Spec: the subclass constructors set its Kind and contents, and the chained setters only
 * write its fields. Build hands the tree to a Builder, which walks it depth first. Containers
 * become box or grid layouts, and controls are made as children of the form and receive
 * ApplyCommon's settings. Radio buttons join the group the Builder keeps open across the walk, and
 * up-down controls are linked to their buddies only after the whole tree exists.
 */
#include "platform/UiLayout.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <optional>

#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"

namespace plat::ui {

namespace detail {

// Stretch, Spacing and Empty only shape a layout, and Row, Column, Box and Grid hold other nodes;
// every kind before Stretch becomes one widget.
enum class Kind
{
    Label, Edit, Text, Combo, List, Button, Check, Radio, Spin, Time, Date, Calendar, Custom, Place,
    Stretch, Spacing, Empty, Row, Column, Box, Grid,
};

struct Spec
{
    Kind kind = Kind::Empty;
    int nID = 0;
    QString strText;
    // Edits.
    int nLimit = 0;
    bool bReadOnly = false;
    bool bNumber = false;
    bool bPassword = false;
    QString strPlaceholder;
    // Lists.
    std::vector<std::pair<QString, std::optional<int>>> items;
    bool bEditable = false;
    // Up-down controls.
    int nBuddyID = 0;
    // When unset, the control keeps its own range.
    std::optional<std::pair<int, int>> range;
    int nStep = 1;
    bool bLeadingZero = false;
    bool bBuddyInt = true;
    // Date and time fields.
    QString strFormat;
    // Buttons.
    bool bGroup = false;
    bool bDefault = false;
    // Labels.
    bool bWrap = false;
    // Any control.
    bool bDisabled = false;
    bool bHidden = false;
    QString strTip;
    int nWidth = 0;
    int nMinWidth = 0;
    int nChars = 0;
    int nHeight = 0;
    // Used when the widget is placed in a box layout or grid cell.
    Qt::Alignment align;
    // The number of grid columns a cell takes; values below 1 count as 1.
    int nSpan = 1;
    // The stretch given to the node's widget or layout inside a box layout.
    int nFactor = 0;
    int nPixels = 0;                                   // Stretch factor, Spacing size
    std::function<QWidget*(QWidget*)> fnMake;          // Custom
    QPointer<QWidget> pWidget;                         // Place
    std::vector<Node> children;                        // Row, Column, Box (one)
    std::vector<std::vector<Node>> rows;               // Grid
    std::vector<std::pair<int, int>> columnStretch;    // Grid
};

} // namespace detail

using detail::Kind;
using detail::Spec;

namespace {

// Every Node starts from a new Spec with default fields; nID 0 means the control gets no dialog
// ID.
std::shared_ptr<Spec> Make(Kind kind, int nID = 0, const QString& strText = QString())
{
    auto p = std::make_shared<Spec>();
    p->kind = kind;
    p->nID = nID;
    p->strText = strText;
    return p;
}

} // namespace

Node::Node() : m_p(Make(Kind::Empty)) {}

Node& Node::Limit(int nChars) { m_p->nLimit = nChars; return *this; }
Node& Node::ReadOnly(bool bOn) { m_p->bReadOnly = bOn; return *this; }
Node& Node::Number() { m_p->bNumber = true; return *this; }
Node& Node::Password() { m_p->bPassword = true; return *this; }
Node& Node::Placeholder(const QString& strText) { m_p->strPlaceholder = strText; return *this; }
// Plain texts carry no data. The pair overload stores its int as item data.
Node& Node::Items(const QStringList& items)
{
    for (const QString& s : items)
        m_p->items.emplace_back(s, std::nullopt);
    return *this;
}
Node& Node::Items(std::initializer_list<std::pair<QString, int>> items)
{
    for (const auto& [s, n] : items)
        m_p->items.emplace_back(s, n);
    return *this;
}
Node& Node::Editable() { m_p->bEditable = true; return *this; }
Node& Node::Buddy(int nBuddyID) { m_p->nBuddyID = nBuddyID; return *this; }
Node& Node::Range(int nLower, int nUpper) { m_p->range = std::make_pair(nLower, nUpper); return *this; }
Node& Node::Step(int nStep) { m_p->nStep = nStep; return *this; }
Node& Node::LeadingZero() { m_p->bLeadingZero = true; return *this; }
Node& Node::NoBuddyInt() { m_p->bBuddyInt = false; return *this; }
Node& Node::Format(const QString& strFormat) { m_p->strFormat = strFormat; return *this; }
Node& Node::Group() { m_p->bGroup = true; return *this; }
Node& Node::Default() { m_p->bDefault = true; return *this; }
Node& Node::Wrap() { m_p->bWrap = true; return *this; }
Node& Node::Disabled() { m_p->bDisabled = true; return *this; }
Node& Node::Hidden() { m_p->bHidden = true; return *this; }
Node& Node::Tip(const QString& strTip) { m_p->strTip = strTip; return *this; }
Node& Node::Width(int nPixels) { m_p->nWidth = nPixels; return *this; }
Node& Node::MinWidth(int nPixels) { m_p->nMinWidth = nPixels; return *this; }
Node& Node::Chars(int nChars) { m_p->nChars = nChars; return *this; }
Node& Node::Height(int nPixels) { m_p->nHeight = nPixels; return *this; }
Node& Node::Align(Qt::Alignment align) { m_p->align = align; return *this; }
Node& Node::Span(int nColumns) { m_p->nSpan = nColumns; return *this; }
Node& Node::Factor(int nStretch) { m_p->nFactor = nStretch; return *this; }

Label::Label(const QString& strText) : Node(Make(Kind::Label, 0, strText)) {}
Label::Label(int nID, const QString& strText) : Node(Make(Kind::Label, nID, strText)) {}
Edit::Edit(int nID) : Node(Make(Kind::Edit, nID)) {}
Text::Text(int nID) : Node(Make(Kind::Text, nID)) {}
Combo::Combo(int nID) : Node(Make(Kind::Combo, nID)) {}
List::List(int nID) : Node(Make(Kind::List, nID)) {}
Button::Button(int nID, const QString& strText) : Node(Make(Kind::Button, nID, strText)) {}
Check::Check(int nID, const QString& strText) : Node(Make(Kind::Check, nID, strText)) {}
Radio::Radio(int nID, const QString& strText) : Node(Make(Kind::Radio, nID, strText)) {}
Spin::Spin(int nID) : Node(Make(Kind::Spin, nID)) {}
Time::Time(int nID) : Node(Make(Kind::Time, nID)) {}
Date::Date(int nID) : Node(Make(Kind::Date, nID)) {}
Calendar::Calendar(int nID) : Node(Make(Kind::Calendar, nID)) {}

Custom::Custom(int nID, std::function<QWidget*(QWidget*)> fnMake) : Node(Make(Kind::Custom, nID))
{
    Mutable().fnMake = std::move(fnMake);
}

Place::Place(QWidget* pWidget) : Node(Make(Kind::Place))
{
    Mutable().pWidget = pWidget;
}

Stretch::Stretch(int nFactor) : Node(Make(Kind::Stretch))
{
    // The factor is kept in nPixels, the field Spacing uses for its size, and AddTo and MakeLayout
    // read it there.
    Mutable().nPixels = nFactor;
}

Spacing::Spacing(int nPixels) : Node(Make(Kind::Spacing))
{
    Mutable().nPixels = nPixels;
}

Empty::Empty() : Node(Make(Kind::Empty)) {}

Row::Row(std::initializer_list<Node> items) : Row(std::vector<Node>(items)) {}
Row::Row(const std::vector<Node>& items) : Node(Make(Kind::Row))
{
    Mutable().children = items;
}

Column::Column(std::initializer_list<Node> items) : Column(std::vector<Node>(items)) {}
Column::Column(const std::vector<Node>& items) : Node(Make(Kind::Column))
{
    Mutable().children = items;
}

Box::Box(const QString& strTitle, const Node& content) : Box(0, strTitle, content) {}
Box::Box(int nID, const QString& strTitle, const Node& content) : Node(Make(Kind::Box, nID, strTitle))
{
    Mutable().children = {content};
}

Grid::Grid() : Node(Make(Kind::Grid)) {}

Grid::Grid(std::initializer_list<std::initializer_list<Node>> rows) : Grid()
{
    // Inside Grid, Row names the member function, so each inner list appends one grid row rather
    // than making a Row node.
    for (const auto& r : rows)
        Row(r);
}

Grid& Grid::Row(std::initializer_list<Node> cells)
{
    return Row(std::vector<Node>(cells));
}

Grid& Grid::Row(const std::vector<Node>& cells)
{
    Mutable().rows.push_back(cells);
    return *this;
}

Grid& Grid::ColumnStretch(int nColumn, int nFactor)
{
    Mutable().columnStretch.emplace_back(nColumn, nFactor);
    return *this;
}

namespace {

// One Build: the form, the radio group being filled and the up-down
// controls waiting for their buddies.
class Builder
{
public:
    explicit Builder(QWidget* pForm) : m_pForm(pForm) {}

    QLayout* MakeLayout(const Spec& s);
    QLayout* LayoutOf(const Node& node);
    void AddTo(QBoxLayout* pLayout, const Node& node);
    void ResolveBuddies();

private:
    QWidget* MakeControl(const Spec& s);
    void ApplyCommon(QWidget* pControl, const Spec& s);
    void JoinRadioGroup(QRadioButton* pRadio, bool bStart);

    QWidget* m_pForm;
    // The group the next radio joins. It stays open across boxes and rows until a radio marked
    // Group() starts a new one.
    QButtonGroup* m_pRadioGroup = nullptr;
    // Each up-down control that names a buddy, with that buddy's ID, kept for ResolveBuddies.
    std::vector<std::pair<CSpinButtonCtrl*, int>> m_spins;
};

QWidget* Builder::MakeControl(const Spec& s)
{
    QWidget* pControl = nullptr;
    switch (s.kind) {
    case Kind::Label: {
        auto* p = new QLabel(s.strText, m_pForm);
        p->setWordWrap(s.bWrap);
        pControl = p;
        break;
    }
    case Kind::Edit: {
        auto* p = new QLineEdit(m_pForm);
        // A limit of 0 or less keeps Qt's default maximum length.
        if (s.nLimit > 0)
            p->setMaxLength(s.nLimit);
        p->setReadOnly(s.bReadOnly);
        if (s.bPassword)
            p->setEchoMode(QLineEdit::Password);
        if (s.bNumber)
            p->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), p));
        p->setPlaceholderText(s.strPlaceholder);
        pControl = p;
        break;
    }
    case Kind::Text: {
        auto* p = new QPlainTextEdit(m_pForm);
        p->setReadOnly(s.bReadOnly);
        pControl = p;
        break;
    }
    case Kind::Combo: {
        auto* p = new QComboBox(m_pForm);
        p->setEditable(s.bEditable);
        for (const auto& [text, data] : s.items)
            data ? p->addItem(text, *data) : p->addItem(text);
        pControl = p;
        break;
    }
    case Kind::List: {
        auto* p = new QListWidget(m_pForm);
        for (const auto& [text, data] : s.items) {
            auto* pItem = new QListWidgetItem(text, p);
            if (data)
                pItem->setData(Qt::UserRole, *data);
        }
        pControl = p;
        break;
    }
    case Kind::Button: {
        auto* p = new QPushButton(s.strText, m_pForm);
        p->setDefault(s.bDefault);
        // Only the default button answers Enter.
        p->setAutoDefault(s.bDefault);
        pControl = p;
        break;
    }
    case Kind::Check:
        pControl = new QCheckBox(s.strText, m_pForm);
        break;
    case Kind::Radio: {
        auto* p = new QRadioButton(s.strText, m_pForm);
        // The first radio of a build always starts a group, and so does any radio marked Group();
        // the others join the open group.
        JoinRadioGroup(p, s.bGroup || !m_pRadioGroup);
        pControl = p;
        break;
    }
    case Kind::Spin: {
        auto* p = new CSpinButtonCtrl(m_pForm);
        if (s.range)
            p->SetRange(s.range->first, s.range->second);
        p->SetStep(s.nStep);
        p->SetBuddyInt(s.bBuddyInt);
        if (s.bLeadingZero)
            p->SetBuddyFormat(QStringLiteral("%02d"));
        // A buddy ID of 0 means the control has no buddy.
        if (s.nBuddyID)
            m_spins.emplace_back(p, s.nBuddyID);
        pControl = p;
        break;
    }
    case Kind::Time: {
        auto* p = new QTimeEdit(m_pForm);
        if (!s.strFormat.isEmpty())
            p->setDisplayFormat(s.strFormat);
        pControl = p;
        break;
    }
    case Kind::Date: {
        auto* p = new QDateEdit(m_pForm);
        p->setCalendarPopup(true);
        if (!s.strFormat.isEmpty())
            p->setDisplayFormat(s.strFormat);
        pControl = p;
        break;
    }
    case Kind::Calendar:
        pControl = new QCalendarWidget(m_pForm);
        break;
    case Kind::Custom:
        pControl = s.fnMake ? s.fnMake(m_pForm) : nullptr;
        // The factory may create the widget with another parent or none, so it is moved under the
        // form.
        if (pControl && pControl->parentWidget() != m_pForm)
            pControl->setParent(m_pForm);
        break;
    case Kind::Place:
        // The QPointer is null if the placed widget has been destroyed; nothing is added then.
        pControl = s.pWidget;
        if (pControl && pControl->parentWidget() != m_pForm)
            pControl->setParent(m_pForm);
        break;
    default:
        break;
    }
    // Kinds that are not controls yield null, and the callers skip them.
    if (pControl)
        ApplyCommon(pControl, s);
    return pControl;
}

void Builder::JoinRadioGroup(QRadioButton* pRadio, bool bStart)
{
    if (bStart) {
        // Not exclusive in Qt's sense: the program may clear every button of
        // a group, which an exclusive group refuses.
        m_pRadioGroup = new QButtonGroup(m_pForm);
        m_pRadioGroup->setExclusive(false);
        QButtonGroup* pGroup = m_pRadioGroup;
        // When one button turns on, every other checked button in the group is cleared. Turning a
        // button off changes nothing else, so all buttons may end up clear.
        QObject::connect(pGroup, &QButtonGroup::buttonToggled, pGroup, [pGroup](QAbstractButton* pOn, bool bChecked) {
            if (!bChecked)
                return;
            for (QAbstractButton* p : pGroup->buttons())
                if (p != pOn && p->isChecked())
                    p->setChecked(false);
        });
    }
    // Auto-exclusivity is off so the program can uncheck this button; the group's handler does the
    // exclusion.
    pRadio->setAutoExclusive(false);
    m_pRadioGroup->addButton(pRadio);
    // A press on the checked radio leaves it checked, as a radio button does.
    QObject::connect(pRadio, &QRadioButton::clicked, pRadio, [pRadio] { pRadio->setChecked(true); });
}

void Builder::ApplyCommon(QWidget* pControl, const Spec& s)
{
    if (s.nID != 0)
        SetDlgCtrlID(pControl, s.nID);
    if (s.bDisabled)
        pControl->setEnabled(false);
    if (s.bHidden)
        pControl->setVisible(false);
    if (!s.strTip.isEmpty())
        pControl->setToolTip(s.strTip);
    if (s.nChars > 0) {
        const QFontMetrics fm(pControl->font());
        // The width fits nChars zero digits plus 14 pixels: with 7-pixel digits, Chars(4) gives
        // 42. A Width() value set as well replaces it, because it is applied afterwards.
        pControl->setFixedWidth(fm.horizontalAdvance(QString(s.nChars, u'0')) + 14);
    }
    if (s.nWidth > 0)
        pControl->setFixedWidth(s.nWidth);
    if (s.nMinWidth > 0)
        pControl->setMinimumWidth(s.nMinWidth);
    if (s.nHeight > 0)
        pControl->setFixedHeight(s.nHeight);
}

void Builder::AddTo(QBoxLayout* pLayout, const Node& node)
{
    const Spec& s = node.GetSpec();
    switch (s.kind) {
    case Kind::Stretch: pLayout->addStretch(s.nPixels); return;
    case Kind::Spacing: pLayout->addSpacing(s.nPixels); return;
    case Kind::Empty: return;
    case Kind::Row:
    case Kind::Column:
    case Kind::Grid:
        // Nested containers are laid out recursively and stretched by their own Factor.
        pLayout->addLayout(MakeLayout(s), s.nFactor);
        return;
    case Kind::Box: {
        // A Box holds at most one child; an empty box gets an empty column.
        auto* pBox = new QGroupBox(s.strText, m_pForm);
        ApplyCommon(pBox, s);
        // Radio groups work across boxes, as on a dialog template.
        pBox->setLayout(s.children.empty() ? new QVBoxLayout : LayoutOf(s.children.front()));
        pLayout->addWidget(pBox, s.nFactor, s.align);
        return;
    }
    default:
        if (QWidget* pControl = MakeControl(s))
            pLayout->addWidget(pControl, s.nFactor, s.align);
    }
}

QLayout* Builder::MakeLayout(const Spec& s)
{
    if (s.kind == Kind::Grid) {
        auto* pGrid = new QGridLayout;
        // c counts the columns used so far in the row, so each cell starts after the spans before
        // it.
        for (int r = 0; r < int(s.rows.size()); ++r) {
            int c = 0;
            for (const Node& cell : s.rows[r]) {
                const Spec& cs = cell.GetSpec();
                const int nSpan = std::max(1, cs.nSpan);
                if (cs.kind == Kind::Row || cs.kind == Kind::Column || cs.kind == Kind::Grid) {
                    pGrid->addLayout(MakeLayout(cs), r, c, 1, nSpan, cs.align);
                } else if (cs.kind == Kind::Box) {
                    // AddTo needs a box layout, so a box cell is wrapped in a column with no
                    // margins.
                    auto* pWrap = new QVBoxLayout;
                    pWrap->setContentsMargins(0, 0, 0, 0);
                    AddTo(pWrap, cell);
                    pGrid->addLayout(pWrap, r, c, 1, nSpan);
                } else if (cs.kind == Kind::Stretch) {
                    // A Stretch cell takes up its columns but only sets the stretch of its first
                    // column, at least 1.
                    pGrid->setColumnStretch(c, std::max(1, cs.nPixels));
                } else if (cs.kind != Kind::Empty && cs.kind != Kind::Spacing) {
                    if (QWidget* pControl = MakeControl(cs))
                        pGrid->addWidget(pControl, r, c, 1, nSpan, cs.align);
                }
                c += nSpan;
            }
        }
        // These are applied after the cells, so they override stretch set by Stretch cells in the
        // same column.
        for (const auto& [nColumn, nFactor] : s.columnStretch)
            pGrid->setColumnStretch(nColumn, nFactor);
        return pGrid;
    }
    // Only Row gives a horizontal box; Column, and any other kind passed here, gives a vertical
    // one.
    QBoxLayout* pBox = s.kind == Kind::Row ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                           : static_cast<QBoxLayout*>(new QVBoxLayout);
    for (const Node& child : s.children)
        AddTo(pBox, child);
    return pBox;
}

QLayout* Builder::LayoutOf(const Node& node)
{
    const Spec& s = node.GetSpec();
    if (s.kind == Kind::Row || s.kind == Kind::Column || s.kind == Kind::Grid)
        return MakeLayout(s);
    // A single control or box makes a column of its own.
    auto* pColumn = new QVBoxLayout;
    AddTo(pColumn, node);
    return pColumn;
}

void Builder::ResolveBuddies()
{
    // This runs after the whole tree is built, so a buddy laid out after its spin already exists
    // when its ID is looked up on the form.
    for (const auto& [pSpin, nBuddyID] : m_spins)
        pSpin->SetBuddy(GetDlgItem(m_pForm, nBuddyID));
}

} // namespace

// The layout is returned without being installed on the form, and the caller takes ownership of
// it.
QLayout* BuildLayout(QWidget* pForm, const Node& layout)
{
    Builder builder(pForm);
    QLayout* pLayout = builder.LayoutOf(layout);
    builder.ResolveBuddies();
    return pLayout;
}

void Build(QWidget* pForm, const Node& layout)
{
    QLayout* pLayout = BuildLayout(pForm, layout);
    // Qt will not install a layout over an existing one, so the old layout is deleted first.
    // Widgets it arranged stay children of the form.
    delete pForm->layout();
    pForm->setLayout(pLayout);
}

} // namespace plat::ui
