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
        frameList_.select(ListBox1->selectedRow() >= 0 ? std::optional<std::size_t>(ListBox1->selectedRow())
                                                       : std::nullopt);
        showPreview();
    });
}

// The preview of the selected entry and its position in Label7. A picture that cannot be shown
// throws, and Label7 then keeps its old value.
void TForm1::showPreview()
{
    if (frameList_.empty()) {
        Label7->setText(QStringLiteral("0"));
        return;
    }
    Image1->setScaledContents(CheckBox1->isChecked());
    const auto selection = frameList_.selection();
    // Only the bitmap filter of the add dialog previews; separators keep the last picture.
    if (OpenDialog1.filterIndex == 1 && selection && !frameList_[*selection].isSeparator()) {
        const std::string& text = frameList_[*selection].text;
        QImageReader reader(QString::fromStdString(text));
        const QImage picture = reader.read();
        if (picture.isNull())
            throw Error(text + ": cannot show the picture: " + reader.errorString().toStdString());
        Image1->setPixmap(QPixmap::fromImage(picture));
    }
    Label7->setText(selection ? QString::number(*selection + 1) : QStringLiteral("0"));
}

void TForm1::ListBox1ClickCheck(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= frameList_.size())
        return;
    frameList_.setChecked(static_cast<std::size_t>(row), ListBox1->item(row)->checkState() == Qt::Checked);
    // The entry below becomes the selection, by code: no handler runs. The last entry keeps it.
    if (static_cast<std::size_t>(row) + 1 < frameList_.size()) {
        frameList_.select(static_cast<std::size_t>(row) + 1);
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
        if (const auto files = execute(OpenDialog1, dialogs_)) {
            std::vector<std::string> paths;
            for (const QString& file : *files)
                paths.push_back(file.toStdString());
            frameList_.addFiles(paths);
            refreshListBox();
        }
        // Also after a cancel: a single entry gives the size boxes its picture's size.
        if (frameList_.size() == 1)
            showBitmapSize(frameList_[0].text);
        ListBox1->setFocus();
    });
}

void TForm1::Button3Click()
{
    runHandler([this] {
        if (!frameList_.removeSelected())
            return;
        refreshListBox();
        SeparatorRefresh();
        ListBox1->setFocus();
        showPreview();
        SeparatorRefresh();
        if (frameList_.empty()) {
            Edit1->setText(QStringLiteral("0"));
            Edit2->setText(QStringLiteral("0"));
        }
    });
}

void TForm1::Button5Click()
{
    frameList_.appendSeparator();
    refreshListBox();
    SeparatorRefresh();
}

void TForm1::Button6Click()
{
    runHandler([this] {
        if (frameList_.empty())
            return;
        if (!dialogs_.question(QStringLiteral("list of bmp will be clear, continue?"), QStringLiteral("Warning")))
            return;
        frameList_.newList();
        refreshListBox();
        SeparatorRefresh();
        showPreview();
    });
}

} // namespace spritel::ui
