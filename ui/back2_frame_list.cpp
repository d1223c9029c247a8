// The frame list in the main window: adding, removing, separators, a new list, check marks and
// the preview of the selected entry.
#include "ui/back2.h"

#include "core/picture.h"
#include "core/file_frames.h"
#include "core/frame_source.h"
#include "core/project.h"
#include "ui/check_list_box.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>
#include <exception>
#include <variant>

namespace spritel::ui {

namespace {

// A picture as the preview shows it: indices through their palette, or its true colours.
QImage previewImage(const Picture& picture)
{
    if (const auto* indexed = std::get_if<Bitmap>(&picture)) {
        QImage image(indexed->width, indexed->height, QImage::Format_Indexed8);
        QList<QRgb> colours;
        for (const PaletteEntry& entry : indexed->palette)
            colours.append(qRgb(entry.red, entry.green, entry.blue));
        image.setColorTable(colours);
        for (int y = 0; y < indexed->height; ++y) {
            const auto row = indexed->row(y);
            std::copy(row.begin(), row.end(), image.scanLine(y));
        }
        return image;
    }
    const auto& colour = std::get<RgbaImage>(picture);
    QImage image(colour.width, colour.height, QImage::Format_RGBA8888);
    const auto rowBytes = static_cast<std::size_t>(colour.width) * 4;
    for (int y = 0; y < colour.height; ++y)
        std::copy_n(colour.pixels.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes, image.scanLine(y));
    return image;
}

} // namespace

void TForm1::ListBox1Click()
{
    runHandler([this] {
        project_.frames.select(ListBox1->selectedRow() >= 0 ? std::optional<std::size_t>(ListBox1->selectedRow())
                                                       : std::nullopt);
        showPreview();
    });
}

// The preview of the selected entry and its position in Label7. The picture is read as the build
// reads it: one the build would refuse leaves the preview empty and says why in the status line.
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
        try {
            Image1->setPixmap(QPixmap::fromImage(previewImage(readFramePicture(frameSource(project_, text)).picture)));
            if (previewFailureShown_) { // the reason was about another picture
                resetGauge();
                showFindingsOnGauge();
            }
            previewFailureShown_ = false;
        } catch (const std::exception& failure) {
            Image1->clear();
            showStatus(QStringLiteral("Nie można pokazać obrazu: %1").arg(QString::fromUtf8(failure.what())));
            previewFailureShown_ = true;
        }
    }
    Label7->setText(selection ? QString::number(*selection + 1) : QStringLiteral("0"));
}

void TForm1::ListBox1ClickCheck(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= project_.frames.size())
        return;
    project_.frames.setChecked(static_cast<std::size_t>(row), ListBox1->item(row)->checkState() == Qt::Checked);
    showChangedState(); // a DefList keeps the marks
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
        for (const QString& file : files) {
            // An Aseprite file comes in as its frames, each named inside the file.
            const std::string text = file.toStdString();
            for (const auto& frame : framesInsideFile(text, {}).value_or(std::vector<std::string>{text}))
                paths.push_back(frameEntryText(project_, pathFromText(frame)));
        }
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
        if (!keepOrDiscardChanges())
            return;
        project_.frames.newList();
        refreshListBox();
        SeparatorRefresh();
        showPreview();
        markUnchanged(); // a new project: nothing in it to save yet
    });
}

} // namespace spritel::ui
