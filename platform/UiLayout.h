#pragma once
// A small layout builder for forms: describe the controls and their places in
// a few lines, and Build makes the Qt widgets, each carrying its numeric
// control id as objectName, so code and tests find it by id.
//
//   using namespace plat::ui;
//   Grid grid;
//   for (const SAlertRow& r : kAlertRows)
//       grid.Row({Label(r.idCaption, r.pszCaption), Combo(r.idRecipient).Items({u"Disabled", u"User"}),
//                 Edit(r.idThreshold).Number().Limit(3), Spin(r.idSpin).Buddy(r.idThreshold).Range(0, 99),
//                 Button(r.idApply, u"Apply")});
//   Build(GetForm(), Column{grid, Stretch{}});
//
// Nodes are cheap handles: copies share one description. Options that do
// not apply to a node's kind are ignored.
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QLayout;
class QWidget;

namespace plat::ui {

namespace detail {
struct Spec;
}

class Node
{
public:
    Node();

    // Edits.
    Node& Limit(int nChars);         // at most this many characters
    Node& ReadOnly(bool bOn = true);
    Node& Number();                   // digits only
    Node& Password();
    Node& Placeholder(const QString& strText);
    // Combo boxes and lists: entries, optionally with item data.
    Node& Items(const QStringList& items);
    Node& Items(std::initializer_list<std::pair<QString, int>> items);
    Node& Editable();                 // combo box with an edit field
    // Up-down controls.
    Node& Buddy(int nBuddyID);        // the control it steps (built in the same form)
    Node& Range(int nLower, int nUpper);
    Node& Step(int nStep);            // change per press (1)
    Node& LeadingZero();              // the buddy shows at least two digits
    Node& NoBuddyInt();               // steps report only; the buddy's text is left alone
    // Date and time fields: display format ("hh:mm AP", "MM/dd/yyyy").
    Node& Format(const QString& strFormat);
    // Radio buttons: this one starts a new group (the first radio built starts one).
    Node& Group();
    // Buttons: pressed by Enter.
    Node& Default();
    // Labels: wrap long text.
    Node& Wrap();
    // Any control.
    Node& Disabled();
    Node& Hidden();
    Node& Tip(const QString& strTip);
    Node& Width(int nPixels);         // fixed width
    Node& MinWidth(int nPixels);
    Node& Chars(int nChars);          // fixed width for that many characters
    Node& Height(int nPixels);        // fixed height
    Node& Align(Qt::Alignment align);
    // Place in the enclosing row, column or grid.
    Node& Span(int nColumns);         // grid columns the cell spans
    Node& Factor(int nStretch);       // stretch factor in a row or column

    const detail::Spec& GetSpec() const { return *m_p; }

protected:
    explicit Node(std::shared_ptr<detail::Spec> p) : m_p(std::move(p)) {}
    detail::Spec& Mutable() { return *m_p; }

private:
    std::shared_ptr<detail::Spec> m_p;
};

// A static text; with an id when the program changes it.
struct Label : Node
{
    explicit Label(const QString& strText);
    Label(int nID, const QString& strText);
};
// A one-line edit field.
struct Edit : Node
{
    explicit Edit(int nID);
};
// A multi-line text field.
struct Text : Node
{
    explicit Text(int nID);
};
struct Combo : Node
{
    explicit Combo(int nID);
};
struct List : Node
{
    explicit List(int nID);
};
struct Button : Node
{
    Button(int nID, const QString& strText);
};
struct Check : Node
{
    Check(int nID, const QString& strText);
};
struct Radio : Node
{
    Radio(int nID, const QString& strText);
};
// An up-down control (plat::CSpinButtonCtrl), usually beside its buddy edit.
struct Spin : Node
{
    explicit Spin(int nID);
};
struct Time : Node
{
    explicit Time(int nID);
};
struct Date : Node
{
    explicit Date(int nID);
};
struct Calendar : Node
{
    explicit Calendar(int nID);
};
// A control of the program's own (a picture, a browser): made by the
// factory with the form as parent; the builder gives it the id.
struct Custom : Node
{
    Custom(int nID, std::function<QWidget*(QWidget* pParent)> fnMake);
};
// A widget made beforehand (a member the owner keeps), put in its place.
struct Place : Node
{
    explicit Place(QWidget* pWidget);
};
// Takes the spare room of its row or column.
struct Stretch : Node
{
    explicit Stretch(int nFactor = 1);
};
struct Spacing : Node
{
    explicit Spacing(int nPixels);
};
// An empty grid cell.
struct Empty : Node
{
    Empty();
};
struct Row : Node
{
    Row(std::initializer_list<Node> items);
    explicit Row(const std::vector<Node>& items);
};
struct Column : Node
{
    Column(std::initializer_list<Node> items);
    explicit Column(const std::vector<Node>& items);
};
// A framed group with a caption around its content.
struct Box : Node
{
    Box(const QString& strTitle, const Node& content);
    Box(int nID, const QString& strTitle, const Node& content);
};
// Rows of cells in aligned columns.
struct Grid : Node
{
    Grid();
    Grid(std::initializer_list<std::initializer_list<Node>> rows);
    Grid& Row(std::initializer_list<Node> cells);
    Grid& Row(const std::vector<Node>& cells);
    Grid& ColumnStretch(int nColumn, int nFactor);
};

// Makes the widgets of the layout as children of the form and gives the form
// the layout (a single control gets a column of its own). Up-down buddies
// are looked up by id among the form's controls.
void Build(QWidget* pForm, const Node& layout);
// The same for a part of a form: the layout, to be put in another one.
QLayout* BuildLayout(QWidget* pForm, const Node& layout);

} // namespace plat::ui
