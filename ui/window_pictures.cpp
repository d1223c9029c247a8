// spritel-window-pictures: renders the program's windows offscreen into PNG files.
//
//   spritel-window-pictures help-picture <png>   the help window's annotated main window
//   spritel-window-pictures wizard <png>         the creature wizard, for the documentation
//   spritel-window-pictures help-window <png>    the help window, for the documentation
//
// scripts/make-help-picture runs it; see README.md, "Creature wizard and help window".
#include "ui/Unit3.h"
#include "ui/back2.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/qt_dialogs.h"
#include "ui/wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

using spritel::ui::TForm1;

// The help picture: the part of the main window left of the frame list, with margins for the
// numerals. It fills the help window's picture column (409 x 579) exactly.
constexpr QSize kPictureSize(409, 579);
constexpr QPoint kWindowOffset(24, 28);
constexpr int kWindowPartWidth = 352; // where ListBox1 starts
const QColor kRed(220, 0, 0);

enum class Side { Left, Right, Top };

// One numeral of the help text and the control it points at.
struct Callout {
    int numeral;
    QWidget* control;
    Side side;
};

std::vector<Callout> callouts(TForm1& form)
{
    return {
        {1, form.ComboBox2, Side::Right},   {2, form.ComboBox1, Side::Right}, {3, form.Button6, Side::Right},
        {4, form.Button5, Side::Right},     {5, form.CheckBox1, Side::Top},   {6, form.Button2, Side::Right},
        {7, form.Button3, Side::Right},     {8, form.Button4, Side::Right},   {9, form.Button1, Side::Right},
        {10, form.Edit3, Side::Left},       {11, form.BitBtn2, Side::Right},  {12, form.Edit4, Side::Right},
        {13, form.WizardButton, Side::Right}, {14, form.CheckBox2, Side::Right}, {15, form.ComboBox3, Side::Left},
        {16, form.CB5, Side::Left},         {17, form.CB2, Side::Left},       {18, form.CB4, Side::Left},
        {19, form.CB3, Side::Right},
    };
}

// The part of a control that shows something: a check box's box and text, not its empty rest.
QRect visibleRect(QWidget* control)
{
    QRect rect = control->geometry();
    if (qobject_cast<QCheckBox*>(control))
        rect.setWidth(std::min(rect.width(), control->sizeHint().width()));
    return rect.translated(control->parentWidget()->mapTo(control->window(), QPoint(0, 0)));
}

QPoint anchorOf(const QRect& rect, Side side)
{
    switch (side) {
    case Side::Left:
        return {rect.left(), rect.center().y()};
    case Side::Right:
        return {rect.right() + 2, rect.center().y()};
    case Side::Top:
        return {rect.left() + 8, rect.top()};
    }
    return rect.center();
}

QImage helpPicture(TForm1& form)
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus(); // no control stands out as the one with the focus
    const QPixmap window = form.grab(QRect(0, 0, kWindowPartWidth, form.height()));

    QImage picture(kPictureSize, QImage::Format_RGB32);
    picture.fill(form.palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(kWindowOffset, window);

    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int rowHeight = metrics.height();

    // Numerals on one side keep at least a row apart, top to bottom in the order of their controls.
    std::vector<Callout> list = callouts(form);
    std::stable_sort(list.begin(), list.end(), [](const Callout& a, const Callout& b) {
        return visibleRect(a.control).center().y() < visibleRect(b.control).center().y();
    });
    int nextFree[3] = {0, 0, 0};
    for (const Callout& callout : list) {
        const QPoint anchor = anchorOf(visibleRect(callout.control), callout.side) + kWindowOffset;
        const QString text = QString::number(callout.numeral);
        const int width = metrics.horizontalAdvance(text);
        QRect box;
        QPoint lineStart;
        int& nextTop = nextFree[static_cast<int>(callout.side)];
        switch (callout.side) {
        case Side::Left: {
            const int top = std::max(anchor.y() - rowHeight / 2, nextTop);
            box = QRect(3, top, width, rowHeight);
            lineStart = {box.right() + 3, box.center().y()};
            nextTop = box.bottom() + 3;
            break;
        }
        case Side::Right: {
            const int top = std::max(anchor.y() - rowHeight / 2, nextTop);
            box = QRect(kPictureSize.width() - 4 - width, top, width, rowHeight);
            lineStart = {box.left() - 3, box.center().y()};
            nextTop = box.bottom() + 3;
            break;
        }
        case Side::Top:
            box = QRect(anchor.x() - width / 2, 4, width, rowHeight);
            lineStart = {anchor.x(), box.bottom() + 2};
            break;
        }
        painter.setPen(QPen(kRed, 1.5));
        painter.drawLine(lineStart, anchor);
        painter.setBrush(kRed);
        painter.drawEllipse(QPointF(anchor), 2.0, 2.0);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    return picture;
}

// The wizard at its third step, with a few frames gathered.
QImage wizardPicture(TForm1& form)
{
    spritel::ui::TForm2 wizard(form);
    wizard.show();
    wizard.Button1Click();
    wizard.Button1Click();
    for (int frame = 1; frame <= 6; ++frame)
        wizard.ListBox1->addItem(QStringLiteral("/home/user/creature/mouse_over_%1.bmp").arg(frame, 2, 10, QLatin1Char('0')));
    wizard.ListBox1->setCurrentRow(1);
    QApplication::processEvents();
    return wizard.grab().toImage();
}

QImage helpWindowPicture(TForm1& form)
{
    form.createHelpWindow();
    QWidget* help = form.helpWindow();
    help->show();
    QApplication::processEvents();
    return help->grab().toImage();
}

// Dialogs for a run with nobody at the screen: every question is declined.
class SilentDialogs : public spritel::ui::Dialogs {
public:
    std::optional<spritel::ui::FileDialogAnswer> runFileDialog(const spritel::ui::FileDialog&) override
    {
        return std::nullopt;
    }
    void message(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return false; }
    void error(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    bool yesNo(const QString&, const QString&) override { return false; }
    SaveAnswer askToSave(const QString&, const QString&) override { return SaveAnswer::Cancel; }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); // as spritel-gui
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: spritel-window-pictures help-picture|wizard|help-window <png>\n";
        return 2;
    }
    const QString& what = arguments[1];

    SilentDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    QApplication::processEvents();

    QImage picture;
    if (what == QLatin1String("help-picture"))
        picture = helpPicture(form);
    else if (what == QLatin1String("wizard"))
        picture = wizardPicture(form);
    else if (what == QLatin1String("help-window"))
        picture = helpWindowPicture(form);
    else {
        QTextStream(stderr) << "unknown picture: " << what << '\n';
        return 2;
    }
    if (!picture.save(arguments[2], "PNG")) {
        QTextStream(stderr) << "cannot write " << arguments[2] << '\n';
        return 1;
    }
    return 0;
}
