#pragma once

#include "decode/def_reader.h"
#include "extract/def_extraction.h"
#include "preview/frame_picture.h"
#include "ui/dialogs.h"

#include <QImage>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QSpinBox;
class QTimer;
class QFileSystemWatcher;
class QTreeWidget;

namespace spritel::ui {

// The frame picture of the DEF viewer: a canvas image drawn `zoom` times larger, pixel for pixel
// (nearest neighbour), over a background that shows through the transparent pixels.
class FrameCanvas : public QWidget {
    Q_OBJECT
public:
    // What shows through index 0: a checkerboard, or one colour to judge edges against.
    enum class Background { Checkerboard, Black, White, Magenta };

    explicit FrameCanvas(QWidget* parent = nullptr);

    // `image` is at 1x; index 0 comes as a fully transparent pixel.
    void setImage(const QImage& image);
    void setZoom(int zoom);
    void setBackground(Background background);
    const QImage& image() const { return image_; }
    int zoom() const { return zoom_; }
    Background background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resizeToImage();
    void paintCheckerboard(QPainter& painter, const QRect& area);

    QImage image_;
    int zoom_ = 1;
    Background background_ = Background::Checkerboard;
};

// What the viewer shows of index i (0-7) when the special indices are picked out: the colours
// of kSpecialIndexColours (preview/frame_picture.h), 0 transparent.
QColor specialIndexColour(int index);

// framePicture (preview/frame_picture.h) as an image the window draws: the frame on its full
// canvas in the DEF's palette, or with indices 0-7 picked out when `markSpecial`; index 0 is
// fully transparent either way. Its canvas must have passed checkRecordCanvases.
QImage frameCanvasImage(const DefFileHead& def, const DecodedFrame& frame, bool markSpecial);

// A window that shows a DEF file: its groups, the frames of the chosen group with what their
// records hold, and each frame's picture zoomed 1x-8x, played as an animation or stepped by hand.
class DefViewer : public QWidget {
    Q_OBJECT
public:
    explicit DefViewer(Dialogs& dialogs, QWidget* parent = nullptr);
    ~DefViewer() override;

    // Takes the DEF file `def` apart into `folder` (the command line's extraction; tests put in
    // their own). Empty: the "Wyodrębnij..." button stays off.
    std::function<ExtractionResult(const std::filesystem::path& def, const std::filesystem::path& folder)> extractor =
        [](const std::filesystem::path& def, const std::filesystem::path& folder) { return extractDef(def, folder); };

    // Reads and shows the DEF file `path`, with its first group and frame chosen. A file that
    // cannot be read, is damaged or has a canvas too large to draw shows the error box (the file,
    // and the byte offset of a fault or the size) and leaves the window as it was. Returns whether
    // the file was shown. The file's bytes are kept; a frame is decoded when it is shown.
    bool openFile(const QString& path);

    // Reads the shown file again, as it does by itself a moment after the file changes on disk (a
    // build wrote it, from any program): the chosen group and frame stay where the new file still
    // has them, and an animation plays on. A version that cannot be read leaves the shown one, and
    // the summary line says so (no error box pops up for a change nobody asked for here).
    void reloadFile();

    QString filePath() const { return path_; }
    // The shown file's outline; nothing when none is shown.
    const DefOutline* def() const { return def_ ? &def_->outline() : nullptr; }

    // The chosen group (index into the file's groups) and frame within it; -1 for none.
    int currentGroup() const;
    int currentFrame() const;
    void selectGroup(int group);
    void selectFrame(int frame);

    // The play timer's step: the next frame of the group, back to the first after the last.
    void showNextFrame();
    void showPreviousFrame();
    void setPlaying(bool playing);
    bool isPlaying() const;

    // Asks for a folder and runs the extractor on the shown file.
    void extractClick();
    // "Zapisz GIF...": asks for a file and saves the chosen group there as an animated GIF at the
    // viewer's speed, as `spritel preview` saves it.
    void saveGifClick();
    // "Otwórz...": asks for another DEF file and shows it here; one that cannot be shown leaves
    // the shown one.
    void openClick();

    // The keys: Space plays or pauses, Left and Right step a frame, Home and End go to the first
    // and last frame, + and - zoom in and out.
    void showFirstFrame();
    void showLastFrame();
    void zoomBy(int steps);

    // Controls, for the tests and the pictures of the window.
    QLabel* summaryLabel = nullptr;
    QTreeWidget* groupList = nullptr;
    QTreeWidget* frameList = nullptr;
    FrameCanvas* canvas = nullptr;
    QLabel* positionLabel = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* nextButton = nullptr;
    QSpinBox* speedBox = nullptr;
    QSpinBox* zoomBox = nullptr;
    QCheckBox* markSpecialBox = nullptr;
    QPushButton* extractButton = nullptr;
    QComboBox* backgroundBox = nullptr;
    QPushButton* saveGifButton = nullptr;
    QPushButton* openButton = nullptr;
    QTimer* playTimer = nullptr;

    // Where the extraction folder is asked for; it remembers the last folder.
    FileDialog ExtractDialog;
    // Where "Zapisz GIF..." saves and where "Otwórz..." looks for DEF files.
    FileDialog GifDialog;
    FileDialog OpenDialog;

private:
    void createControls();
    void createActions();
    // The error box for the exception being handled: a fault in the DEF file `path` with its byte
    // offset, other failures with their own message; `after` (if any) on a line of its own.
    void showDefFileError(const QString& path, const QString& after);
    // The DEF file at `absolute` as a reader; throws what reading or checking it throws.
    static DefRecordReader readDefFile(const QString& absolute);
    void showDefFile(DefRecordReader reader, const QString& absolute);
    void watchShownFile();
    void showGroups();
    void showFrames();
    void showPicture();
    void updateControls();
    std::optional<std::uint32_t> recordOffsetAt(int group, int frame) const;

    Dialogs& dialogs_;
    QString path_;
    std::optional<DefRecordReader> def_;
    QFileSystemWatcher* watcher_ = nullptr; // the shown file and its folder (a rename replaces the file)
    QTimer* reloadTimer_ = nullptr;          // lets a burst of changes settle before reading
    QDateTime shownModified_;                // when the shown version was written, and its size
    qint64 shownSize_ = -1;
};

} // namespace spritel::ui
