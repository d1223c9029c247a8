// The frame list in the main window: adding, removing, separators, a new list, check marks and
// the preview of the selected entry.
#include "ui/back2.h"

#include "core/error.h"
#include "ui/check_list_box.h"

#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace spritel::ui {

void TForm1::ListBox1Click()
{
    runHandler([this] {
        project_.frames.select(ListBox1->selectedRow() >= 0 ? std::optional<std::size_t>(ListBox1->selectedRow())
                                                       : std::nullopt);
        showPreview();
    });
}

// The preview of the selected entry and its position in Label7. A picture that cannot be shown
// throws, and Label7 then keeps its old value.
void TForm1::showPreview()
{
    if (project_.frames.empty()) {
        Label7->setText(QStringLiteral("0"));
        return;
    }
    Image1->setScaledContents(CheckBox1->isChecked());
    const auto selection = project_.frames.selection();
    // Only the picture filters of the add dialog preview; separators keep the last picture.
    const bool pictureFilter = OpenDialog1.filterIndex == 1 || OpenDialog1.filterIndex == 4;
    if (pictureFilter && selection && !project_.frames[*selection].isSeparator()) {
        const std::string& text = project_.frames[*selection].text;
        QImageReader reader(QString::fromStdString(displayPath(project_.resolve(text))));
        const QImage picture = reader.read();
        if (picture.isNull())
            throw Error(text + ": cannot show the picture: " + reader.errorString().toStdString());
        Image1->setPixmap(QPixmap::fromImage(picture));
    }
    Label7->setText(selection ? QString::number(*selection + 1) : QStringLiteral("0"));
}

void TForm1::ListBox1ClickCheck(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= project_.frames.size())
        return;
    project_.frames.setChecked(static_cast<std::size_t>(row), ListBox1->item(row)->checkState() == Qt::Checked);
    // The entry below becomes the selection, by code: no handler runs. The last entry keeps it.
    if (static_cast<std::size_t>(row) + 1 < project_.frames.size()) {
        project_.frames.select(static_cast<std::size_t>(row) + 1);
        ListBox1->setSelectedRow(row + 1);
    }
}

void TForm1::ListBox1KeyDown(int key, Qt::KeyboardModifiers /*shift*/)
{
    if (key == Qt::Key_Delete)
        Button3Click();
}

void TForm1::Button2Click()
{
    runHandler([this] {
        // Also after a cancel: a single entry gives the size boxes its picture's size.
        addFrameFiles(ask(OpenDialog1).value_or(QStringList()));
    });
}

void TForm1::addFrameFiles(const QStringList& files)
{
    if (!files.isEmpty()) {
        std::vector<std::string> paths;
        for (const QString& file : files)
            paths.push_back(file.toStdString());
        project_.frames.addFiles(paths);
        refreshListBox();
    }
    if (project_.frames.size() == 1)
        showBitmapSize(project_.frames[0].text);
    ListBox1->setFocus();
}

void TForm1::Button3Click()
{
    runHandler([this] {
        if (!project_.frames.removeSelected())
            return;
        refreshListBox();
        SeparatorRefresh();
        ListBox1->setFocus();
        showPreview();
        SeparatorRefresh();
        if (project_.frames.empty()) {
            Edit1->setText(QStringLiteral("0"));
            Edit2->setText(QStringLiteral("0"));
        }
    });
}

void TForm1::Button5Click()
{
    project_.frames.appendSeparator();
    refreshListBox();
    SeparatorRefresh();
}

void TForm1::Button6Click()
{
    runHandler([this] {
        if (project_.frames.empty())
            return;
        if (!dialogs_.question(QStringLiteral("list of bmp will be clear, continue?"), QStringLiteral("Warning")))
            return;
        project_.frames.newList();
        refreshListBox();
        SeparatorRefresh();
        showPreview();
    });
}

} // namespace spritel::ui
