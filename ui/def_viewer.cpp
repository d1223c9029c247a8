/*
 * Shows a DEF file in a window: lists of its groups and frames, and a zoomable picture of the
 * chosen frame. Control runs one way: openFile reads and checks the file, stores it and fills the
 * group list; showFrames lists the chosen group's frames; showPicture decodes the chosen frame,
 * hands it to the canvas and refreshes the buttons. The current items of the two lists are the
 * only record of what is chosen, so mouse, buttons and play timer all work by moving them. Code
 * that refills a list blocks its signals and then calls the next step itself, once.
 */
#include "ui/def_viewer.h"

#include "core/error.h"
#include "ui/app_icon.h"
#include "core/file_io.h"
#include "core/group_names.h"
#include "ui/window_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace spritel::ui {

namespace {

constexpr int kCheckerCell = 8; // checkerboard squares, in screen pixels

QString sizeText(int width, int height)
{
    return QStringLiteral("%1 x %2").arg(width).arg(height);
}

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// A swatch of the legend: the colour index `index` stands for, 0 as a small checkerboard.
QPixmap swatch(int index)
{
    QPixmap pixmap(14, 14);
    QPainter painter(&pixmap);
    if (index == 0) {
        // Four 7-pixel squares cover the 14-pixel swatch exactly, white where x + y is even.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                painter.fillRect(x * 7, y * 7, 7, 7, (x + y) % 2 == 0 ? QColor(255, 255, 255) : QColor(200, 200, 200));
    } else {
        pixmap.fill(specialIndexColour(index));
    }
    painter.setPen(QColor(90, 90, 90));
    // drawRect with a one-pixel pen reaches one pixel past the given size, so 13 puts the border
    // on the outermost pixels, 0 and 13.
    painter.drawRect(0, 0, 13, 13);
    return pixmap;
}

} // namespace

// An index outside 0-7 takes the nearest end instead of failing: 9 gives the colour of 7, and -1
// that of 0.
QColor specialIndexColour(int index)
{
    const auto& colour = kSpecialIndexColours.at(static_cast<std::size_t>(std::clamp(index, 0, 7)));
    return QColor(colour[0], colour[1], colour[2], colour[3]);
}

QImage frameCanvasImage(const DefFileHead& def, const DecodedFrame& frame, bool markSpecial)
{
    // `picture` has to live until the conversion below is done, because the first QImage only
    // wraps its pixel buffer. Its rows are packed at four bytes a pixel, so a 450-pixel canvas has
    // a stride of 1800 bytes.
    const RgbaImage picture = framePicture(def, frame, markSpecial);
    // A copy in the window's own format, which owns its pixels.
    QImage image = QImage(picture.pixels.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888)
                       .convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) // Qt could not get the memory
        throw Error("canvas " + sizeText(picture.width, picture.height).toStdString() + " cannot be held in memory");
    return image;
}

FrameCanvas::FrameCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("canvas"));
    resizeToImage();
}

// A null image is allowed and empties the canvas. The explicit update matters when the new image
// is as large as the old one: the size then stays the same and would cause no repaint.
void FrameCanvas::setImage(const QImage& image)
{
    image_ = image;
    resizeToImage();
    update();
}

// Values outside 1-8 are clamped, so 0 becomes 1 and 12 becomes 8. paintEvent and resizeToImage
// both rely on a zoom of at least 1.
void FrameCanvas::setZoom(int zoom)
{
    zoom_ = std::clamp(zoom, 1, 8);
    resizeToImage();
    update();
}

void FrameCanvas::setBackground(Background background)
{
    background_ = background;
    update();
}

// The widget is kept exactly as large as the zoomed picture, which is what the scroll area around
// it goes by: a 100 x 80 image at zoom 2 makes it 200 x 160. Without an image it shrinks to a
// single pixel. Run this after any change to the image or the zoom.
void FrameCanvas::resizeToImage()
{
    setFixedSize(image_.isNull() ? QSize(1, 1) : image_.size() * zoom_);
}

void FrameCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the exposed part is filled, which keeps scrolling a large zoomed picture cheap.
    const QRect area = event->rect();
    // The background, only where the picture is: it shows through index 0.
    if (background_ != Background::Checkerboard) {
        painter.fillRect(area, background_ == Background::Black   ? QColor(0, 0, 0)
                               : background_ == Background::White ? QColor(255, 255, 255)
                                                                  : QColor(255, 0, 255));
    } else {
        paintCheckerboard(painter, area);
    }
    // The background is painted even without an image, so the remaining pixel does not keep old
    // contents.
    if (image_.isNull())
        return;
    // With smoothing off, each image pixel becomes a sharp square of zoom x zoom screen pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Scaling comes after the background, since `area` and the checkerboard are in screen pixels;
    // set earlier, it would enlarge the squares along with the picture.
    painter.scale(zoom_, zoom_);
    painter.drawImage(0, 0, image_);
}

// Squares are counted from the widget's corner, not from the exposed area, so pieces painted at
// different times join up without a seam. With area.left() at 20 the first column is 20 / 8 = 2,
// which starts at x = 16; the part left of the area is clipped away by the paint event.
void FrameCanvas::paintCheckerboard(QPainter& painter, const QRect& area)
{
    const int firstColumn = area.left() / kCheckerCell;
    const int firstRow = area.top() / kCheckerCell;
    for (int row = firstRow; row * kCheckerCell <= area.bottom(); ++row)
        for (int column = firstColumn; column * kCheckerCell <= area.right(); ++column)
            painter.fillRect(column * kCheckerCell, row * kCheckerCell, kCheckerCell, kCheckerCell,
                             (row + column) % 2 == 0 ? QColor(255, 255, 255) : QColor(200, 200, 200));
}

// createControls has to come first, as updateControls reads the lists, the timer and the buttons.
// fitOnScreen follows resize so that it works on the wanted size.
DefViewer::DefViewer(Dialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("DefViewer"));
    setWindowTitle(QStringLiteral("Podgląd DEF"));
    setWindowIcon(applicationIcon());
    ExtractDialog.name = QStringLiteral("ExtractDialog");
    ExtractDialog.mode = FileDialog::Mode::Folder;
    createControls();
    createActions();
    updateControls();
    resize(1120, 660);
    fitOnScreen(*this);
}

DefViewer::~DefViewer() = default;

// Builds the widgets first, then the layouts, and connects the signals last, so that the starting
// values set here run no handler. Widgets placed in a layout pass to the widget that holds the
// layout, whatever parent they were made with.
void DefViewer::createControls()
{
    summaryLabel = new QLabel(QStringLiteral("Nie otwarto pliku DEF."), this);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    groupList = new QTreeWidget(this);
    groupList->setObjectName(QStringLiteral("groupList"));
    groupList->setHeaderLabels({QStringLiteral("Grupa"), QStringLiteral("Numer"), QStringLiteral("Klatki")});
    groupList->setRootIsDecorated(false);
    groupList->setAllColumnsShowFocus(true);

    frameList = new QTreeWidget(this);
    frameList->setObjectName(QStringLiteral("frameList"));
    frameList->setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Przesunięcie"), QStringLiteral("Format"),
                                QStringLiteral("Pełny rozmiar"), QStringLiteral("Ramka"),
                                QStringLiteral("Marginesy"), QStringLiteral("Dane (bajty)")});
    frameList->setRootIsDecorated(false);
    frameList->setAllColumnsShowFocus(true);

    auto* lists = new QSplitter(Qt::Vertical, this);
    lists->addWidget(groupList);
    lists->addWidget(frameList);
    lists->setStretchFactor(0, 1);
    lists->setStretchFactor(1, 2);

    // Made without a parent because the scroll area takes ownership in setWidget. Its zoom is set
    // by hand to match the starting value of zoomBox, whose signal is not connected yet.
    canvas = new FrameCanvas;
    canvas->setZoom(2);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(canvas);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setBackgroundRole(QPalette::Dark);

    positionLabel = new QLabel(this);
    previousButton = new QPushButton(QStringLiteral("< Poprzednia"), this);
    playButton = new QPushButton(QStringLiteral("Odtwórz"), this);
    nextButton = new QPushButton(QStringLiteral("Następna >"), this);
    speedBox = new QSpinBox(this);
    // The lower limit of 1 also keeps 1000 / fps from dividing by zero.
    speedBox->setRange(1, 60);
    speedBox->setValue(10);
    speedBox->setSuffix(QStringLiteral(" klatek/s"));
    zoomBox = new QSpinBox(this);
    zoomBox->setRange(1, 8);
    zoomBox->setValue(2); // sprites are small: twice their size to start with
    zoomBox->setPrefix(QStringLiteral("x"));
    markSpecialBox = new QCheckBox(QStringLiteral("Wyróżnij indeksy 1-7"), this);
    markSpecialBox->setChecked(true);
    extractButton = new QPushButton(QStringLiteral("Wyodrębnij..."), this);
    backgroundBox = new QComboBox(this);
    backgroundBox->setObjectName(QStringLiteral("backgroundBox"));
    // The order of these items must be that of FrameCanvas::Background, because the item's index
    // is cast straight to the enum. The first item, chosen from the start, matches the canvas's
    // own default, Checkerboard.
    backgroundBox->addItems({QStringLiteral("szachownica"), QStringLiteral("czarne"), QStringLiteral("białe"),
                             QStringLiteral("magenta")});
    saveGifButton = new QPushButton(QStringLiteral("Zapisz GIF..."), this);
    saveGifButton->setToolTip(QStringLiteral("Zapisuje wybraną grupę jako animowany GIF z wybraną szybkością"));
    openButton = new QPushButton(QStringLiteral("Otwórz..."), this);
    openButton->setToolTip(QStringLiteral("Otwiera inny plik DEF w tym oknie"));
    playTimer = new QTimer(this);

    auto* playRow = new QHBoxLayout;
    playRow->addWidget(previousButton);
    playRow->addWidget(playButton);
    playRow->addWidget(nextButton);
    playRow->addWidget(new QLabel(QStringLiteral("Szybkość:"), this));
    playRow->addWidget(speedBox);
    playRow->addWidget(new QLabel(QStringLiteral("Powiększenie:"), this));
    playRow->addWidget(zoomBox);
    playRow->addWidget(new QLabel(QStringLiteral("Tło:"), this));
    playRow->addWidget(backgroundBox);
    playRow->addStretch();
    playRow->addWidget(positionLabel);

    auto* legend = new QHBoxLayout;
    legend->addWidget(markSpecialBox);
    for (int index = 0; index < 8; ++index) {
        auto* colour = new QLabel(this);
        colour->setPixmap(swatch(index));
        legend->addWidget(colour);
        legend->addWidget(new QLabel(index == 0 ? QStringLiteral("0 przezroczysty") : QString::number(index), this));
    }
    legend->addStretch();
    legend->addWidget(saveGifButton);
    legend->addWidget(extractButton);

    auto* right = new QVBoxLayout;
    right->addWidget(scroll, 1);
    right->addLayout(playRow);
    right->addLayout(legend);
    auto* rightWidget = new QWidget(this);
    rightWidget->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(lists);
    split->addWidget(rightWidget);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({540, 560}); // room for every column of the frame list

    auto* top = new QHBoxLayout;
    top->addWidget(summaryLabel, 1);
    top->addWidget(openButton);
    // Everything sits in a scroll area: on a screen narrower than the controls need (a small
    // screen or a large scale factor) the window still fits and every control can be reached.
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("viewerContents"));
    auto* layout = new QVBoxLayout(contents);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("viewerScroll"));
    area->setFrameShape(QFrame::NoFrame);
    // The contents stretch with the window but do not go below their minimum size; from there on
    // scroll bars appear. The picture's own scroll area leaves this off, as the canvas sets its
    // size itself.
    area->setWidgetResizable(true);
    area->setWidget(contents);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);

    connect(groupList, &QTreeWidget::currentItemChanged, this, [this] { showFrames(); });
    connect(frameList, &QTreeWidget::currentItemChanged, this, [this] { showPicture(); });
    connect(previousButton, &QPushButton::clicked, this, [this] { showPreviousFrame(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { showNextFrame(); });
    connect(playButton, &QPushButton::clicked, this, [this] { setPlaying(!isPlaying()); });
    connect(playTimer, &QTimer::timeout, this, [this] { showNextFrame(); });
    // Whole milliseconds, rounded down: 10 frames a second give 100 ms, 60 give 16 ms. Changing
    // the interval of a running timer takes effect at once, so playback need not be stopped.
    connect(speedBox, &QSpinBox::valueChanged, this, [this](int fps) { playTimer->setInterval(1000 / fps); });
    connect(zoomBox, &QSpinBox::valueChanged, canvas, &FrameCanvas::setZoom);
    // Marking is part of making the picture, not of painting it, so a change decodes the chosen
    // frame again.
    connect(markSpecialBox, &QCheckBox::toggled, this, [this] { showPicture(); });
    connect(extractButton, &QPushButton::clicked, this, [this] { extractClick(); });
    connect(saveGifButton, &QPushButton::clicked, this, [this] { saveGifClick(); });
    connect(openButton, &QPushButton::clicked, this, [this] { openClick(); });
    connect(backgroundBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { canvas->setBackground(static_cast<FrameCanvas::Background>(index)); });
    // The box got its value before its signal was connected, so the first interval is set here.
    playTimer->setInterval(1000 / speedBox->value());
}

// Reading and checking are finished before showDefFile changes any member, which is why a failure
// leaves the old file in place. showDefFileError works on the exception being handled and so has
// to be called inside the catch block.
bool DefViewer::openFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    try {
        showDefFile(readDefFile(absolute), absolute);
    } catch (const std::exception&) {
        // The file shown before stays, and the message says so.
        showDefFileError(absolute, path_.isEmpty() ? QString()
                                                   : QStringLiteral("Podgląd pokazuje nadal plik %1.").arg(fileName(path_)));
        return false;
    }
    showGroups();
    return true;
}

// Touches nothing of the viewer. The canvas check belongs here because frameCanvasImage requires
// canvases that have passed it; a reader obtained some other way would need the same check.
DefRecordReader DefViewer::readDefFile(const QString& absolute)
{
    DefRecordReader def(readFile(pathFromText(absolute.toStdString())));
    checkRecordCanvases(def.outline(), fileName(absolute).toStdString());
    return def;
}

// Takes over the reader and renews the title and summary, but not the lists: they still describe
// the previous file until the caller runs showGroups. def_ is set first because the summary is
// read through def(). The type code is printed in hexadecimal with at least two digits, so 5
// appears as 0x05.
void DefViewer::showDefFile(DefRecordReader reader, const QString& absolute)
{
    def_ = std::move(reader);
    path_ = absolute;
    setWindowTitle(QStringLiteral("Podgląd DEF - %1").arg(fileName(path_)));
    summaryLabel->setText(QStringLiteral("%1: %2 bajtów, kod typu 0x%3, płótno %4, grupy: %5, rekordy klatek: %6")
                              .arg(fileName(path_))
                              .arg(static_cast<qulonglong>(def()->fileSize))
                              .arg(def()->typeCode, 2, 16, QChar(u'0'))
                              .arg(sizeText(def()->width, def()->height))
                              .arg(def()->groups.size())
                              .arg(def()->records.size()));
    watchShownFile();
}

void DefViewer::showGroups()
{
    // Without the block, clearing the list and choosing its first item would each run showFrames.
    // Only the list's own signals are held back; its model still keeps the view up to date.
    const QSignalBlocker block(groupList);
    groupList->clear();
    for (std::size_t g = 0; g < def()->groups.size(); ++g) {
        const DefGroupInfo& group = def()->groups[g];
        // The first column counts rows from 1 and the second is the number stored in the file;
        // currentGroup and selectGroup use neither, but the row index from 0.
        new QTreeWidgetItem(groupList, {QString::number(g + 1), QString::number(group.number),
                                        QString::number(group.names.size())});
    }
    for (int column = 0; column < groupList->columnCount(); ++column)
        groupList->resizeColumnToContents(column);
    if (groupList->topLevelItemCount() > 0)
        groupList->setCurrentItem(groupList->topLevelItem(0));
    // Called even when the file has no groups, so that the frames and picture of the previous file
    // are cleared.
    showFrames();
}

// Refills the frame list for the current group, or leaves it empty when there is no file or no
// group. The first frame is chosen while signals are blocked, so the picture is decoded once, by
// the call at the end.
void DefViewer::showFrames()
{
    {
        const QSignalBlocker block(frameList);
        frameList->clear();
        const int g = currentGroup();
        if (def_ && g >= 0) {
            const DefGroupInfo& group = def()->groups[static_cast<std::size_t>(g)];
            for (std::size_t f = 0; f < group.names.size(); ++f) {
                // names and offsets run in parallel: entry f of both describes the same frame.
                // Frames that share an offset show the same record's values.
                const FrameHeader& h = recordAt(*def(), group.offsets[f])->header;
                new QTreeWidgetItem(frameList,
                                    {QString::fromStdString(frameNameText(group.names[f])),
                                     QString::number(group.offsets[f]), QString::number(h.format),
                                     sizeText(static_cast<int>(h.fullWidth), static_cast<int>(h.fullHeight)),
                                     sizeText(static_cast<int>(h.width), static_cast<int>(h.height)),
                                     QStringLiteral("%1, %2").arg(h.leftMargin).arg(h.topMargin),
                                     QString::number(h.dataSize)});
            }
            if (frameList->topLevelItemCount() > 0)
                frameList->setCurrentItem(frameList->topLevelItem(0));
        }
    }
    for (int column = 0; column < frameList->columnCount(); ++column)
        frameList->resizeColumnToContents(column);
    showPicture();
}

// Turns a choice in the lists into the place of a frame record. Nothing comes back for -1 (no
// choice), without a file, or past the end: a group of 5 frames answers for 0 to 4 and not for 5.
// The negative tests come before the casts to an unsigned type.
std::optional<std::uint32_t> DefViewer::recordOffsetAt(int group, int frame) const
{
    if (!def_ || group < 0 || frame < 0 || static_cast<std::size_t>(group) >= def()->groups.size())
        return std::nullopt;
    const DefGroupInfo& info = def()->groups[static_cast<std::size_t>(group)];
    if (static_cast<std::size_t>(frame) >= info.offsets.size())
        return std::nullopt;
    return info.offsets[static_cast<std::size_t>(frame)];
}

// Decodes the chosen frame anew each time. With nothing chosen, or after a failure, `image` stays
// null and the canvas is emptied, so an earlier frame is never left standing beside the new
// selection.
void DefViewer::showPicture()
{
    QImage image;
    if (const auto offset = recordOffsetAt(currentGroup(), currentFrame())) {
        try {
            image = frameCanvasImage(def_->outline(), def_->record(*offset), markSpecialBox->isChecked());
        } catch (const std::exception& e) { // checked when the file was read; only memory can fail here
            dialogs_.error(QStringLiteral("%1: %2").arg(fileName(path_), QString::fromStdString(e.what())));
        }
    }
    canvas->setImage(image);
    updateControls();
}

// Derives every label and button state from the lists, the timer, def_ and extractor, and can be
// called at any time after createControls. Whoever changes one of these must call it; a replaced
// extractor, for example, reaches its button only at the next call.
void DefViewer::updateControls()
{
    const int count = frameList->topLevelItemCount();
    positionLabel->setText(count > 0 ? QStringLiteral("Klatka %1 z %2").arg(currentFrame() + 1).arg(count)
                                     : QString());
    previousButton->setEnabled(count > 1);
    nextButton->setEnabled(count > 1);
    // Stays enabled during playback even in a group of one frame, as the user may have switched
    // there while playing and must still be able to pause.
    playButton->setEnabled(count > 1 || isPlaying());
    playButton->setText(isPlaying() ? QStringLiteral("Pauza") : QStringLiteral("Odtwórz"));
    extractButton->setEnabled(def_.has_value() && static_cast<bool>(extractor));
    saveGifButton->setEnabled(def_.has_value() && count > 0);
}

int DefViewer::currentGroup() const
{
    QTreeWidgetItem* item = groupList->currentItem();
    return item ? groupList->indexOfTopLevelItem(item) : -1;
}

int DefViewer::currentFrame() const
{
    QTreeWidgetItem* item = frameList->currentItem();
    return item ? frameList->indexOfTopLevelItem(item) : -1;
}

// A row that does not exist is ignored. Otherwise the list's change signal runs showFrames, which
// goes back to the group's first frame; choosing the current group again changes nothing.
void DefViewer::selectGroup(int group)
{
    if (QTreeWidgetItem* item = groupList->topLevelItem(group))
        groupList->setCurrentItem(item);
}

// The picture follows through the list's change signal, so choosing the current frame again
// decodes nothing.
void DefViewer::selectFrame(int frame)
{
    if (QTreeWidgetItem* item = frameList->topLevelItem(frame))
        frameList->setCurrentItem(item);
}

// Wraps at the end: with 5 frames, frame 4 leads to (4 + 1) % 5 = 0. The count test avoids a
// remainder by zero when the timer fires on an empty group.
void DefViewer::showNextFrame()
{
    const int count = frameList->topLevelItemCount();
    if (count > 0)
        selectFrame((currentFrame() + 1) % count);
}

void DefViewer::showPreviousFrame()
{
    const int count = frameList->topLevelItemCount();
    if (count > 0)
        selectFrame((currentFrame() + count - 1) % count);
}

// The timer itself is the playing state, with no flag beside it, so the controls are updated after
// it has started or stopped.
void DefViewer::setPlaying(bool playing)
{
    if (playing)
        playTimer->start();
    else
        playTimer->stop();
    updateControls();
}

bool DefViewer::isPlaying() const
{
    return playTimer->isActive();
}

void DefViewer::extractClick()
{
    if (!extractor || !def_)
        return;
    // A cancelled dialog and an empty choice both end the action without a message.
    const std::optional<QStringList> chosen = execute(ExtractDialog, dialogs_);
    if (!chosen || chosen->isEmpty())
        return;
    try {
        // The extractor gets paths, not the reader held in def_, so it works from the file on disk
        // at this moment.
        const ExtractionResult result =
            extractor(pathFromText(path_.toStdString()), pathFromText(chosen->first().toStdString()));
        // No project was written in this case, so the message gives the list of frames and the
        // reason instead of a project and a rebuild command.
        if (result.picturesOnly) {
            dialogs_.message(QStringLiteral("Zapisano obrazki: %1, klatki: %2.\nSpis klatek: %3\n"
                                            "Tego pliku DEF nie da się zapisać jako projekt: %4")
                                 .arg(result.pictures)
                                 .arg(result.entries)
                                 .arg(QString::fromStdString(displayPath(result.listing)))
                                 .arg(QString::fromStdString(result.picturesOnlyReason)),
                             QStringLiteral("Wyodrębnij"));
            return;
        }
        // Stays empty when the rebuilt file would be identical, and %5 below then adds nothing.
        // Otherwise it gives the number of differences and only the first as an example, to keep
        // the box short.
        QString differences;
        if (!result.rebuildDifferences.empty())
            differences = QStringLiteral("\nOdbudowany plik DEF nie będzie taki sam bajt w bajt (różnice: %1), "
                                         "na przykład: %2")
                              .arg(result.rebuildDifferences.size())
                              .arg(QString::fromStdString(result.rebuildDifferences.front()));
        dialogs_.message(QStringLiteral("Zapisano obrazki: %1, klatki w projekcie: %2.\nProjekt: %3\n"
                                        "Polecenie, które odbuduje plik DEF:\n%4%5")
                             .arg(result.pictures)
                             .arg(result.entries)
                             .arg(QString::fromStdString(displayPath(result.project)))
                             .arg(QString::fromStdString(result.rebuildCommand))
                             .arg(differences),
                         QStringLiteral("Wyodrębnij"));
    } catch (const std::exception&) {
        showDefFileError(path_, QString());
    }
}

} // namespace spritel::ui
