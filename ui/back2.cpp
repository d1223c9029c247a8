// The main window: start-up, the handlers that keep the controls consistent, the companion
// windows, and the helpers the other windows use.
#include "ui/back2.h"

#include "core/bitmap.h"
#include "core/frame_source.h"
#include "core/error.h"
#include "core/file_io.h"
#include "ui/app_icon.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace spritel::ui {

namespace {

const QPoint kDesignedPlace(255, 307);

} // namespace

TForm1::TForm1(Dialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Spritel Ver 8.5 User Edition - polskie tłumaczenie Orvane"));
    setWindowIcon(applicationIcon());
    // A fixed dialog frame: no resizing and no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    holdControls();

    // The platform's sans font at 11 pixels, a little narrower so the texts fit the fixed places.
    QFont windowFont = QApplication::font();
    windowFont.setPixelSize(11);
    windowFont.setStretch(QFont::SemiCondensed);
    setFont(windowFont);

    createControls();
    placeOnScreen(*this, kDesignedPlace); // the designed place, moved onto a smaller screen
    describeControls();
    connectHandlers();
    watchProjectFacts();
    createDefViewerOpening();
    setAcceptDrops(true); // DEF files, DefLists and pictures (back2_drops.cpp)
    FormCreate();
    watchForChanges(); // the start-up state is the one there is nothing to save of
}

TForm1::~TForm1() = default;

void TForm1::holdControls()
{
    // The controls keep their designed places on a panel of the designed size. Where the window
    // would not fit the screen's free area (a small screen, a large scale factor), the window is
    // made to fit and the panel scrolls inside it, so that every control can be reached.
    const QSize designed(658, 469);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("Form1Controls"));
    content_->setFixedSize(designed);
    controlsArea_ = new QScrollArea(this);
    controlsArea_->setObjectName(QStringLiteral("Form1Scroll"));
    controlsArea_->setFrameShape(QFrame::NoFrame);
    controlsArea_->setWidget(content_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controlsArea_);
    const QSize room = roomOnScreen(*this, kDesignedPlace);
    if (room.isEmpty()) {
        setFixedSize(designed);
        return;
    }
    // A scroll bar in one direction takes room from the other: the window grows by it where the
    // screen has the room, so that only the direction that does not fit scrolls.
    QSize size = designed;
    const int bar = controlsArea_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, controlsArea_);
    if (designed.height() > room.height())
        size.rwidth() += bar;
    if (designed.width() > room.width())
        size.rheight() += bar;
    setFixedSize(size.boundedTo(room));
}

void TForm1::connectHandlers()
{
    connect(ComboBox2, &ComboBox::userChanged, this, &TForm1::ComboBox2Change);
    connect(ComboBox1, &ComboBox::userChanged, this, &TForm1::ComboBox1Change);
    // `toggled` fires for the user's clicks and for a change made by code, never without a change.
    connect(CB4, &QCheckBox::toggled, this, &TForm1::CB4Click);
    connect(CB5, &QCheckBox::toggled, this, &TForm1::CB5Click);
    connect(CB6, &QCheckBox::toggled, this, &TForm1::CB6Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(ListBox1, &CheckListBox::userSelected, this, &TForm1::ListBox1Click);
    connect(ListBox1, &CheckListBox::userToggled, this, [this](int row, bool) { ListBox1ClickCheck(row); });
    connect(ListBox1, &CheckListBox::keyDown, this, &TForm1::ListBox1KeyDown);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(WizardButton, &QPushButton::clicked, this, &TForm1::WizardButtonClick);
    connect(help, &QPushButton::clicked, this, &TForm1::helpClick);
    // The last projects, from the right button of "Wczytaj DefListę".
    Button4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Button4, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = recentProjectsMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Button4->mapToGlobal(at));
    });
}

void TForm1::FormCreate()
{
    startDirectory_ = QDir::currentPath();
    ComboBox2->selectByCode(itemNumber(FrameType::Interface));
    ComboBox2Change();
}

void TForm1::ComboBox2Change()
{
    // Frame type -> the DEF type that goes with it, chosen by code (ComboBox3 keeps its state).
    const int frameType = ComboBox2->currentIndex();
    if (frameType >= 0 && frameType < kFrameTypeCount)
        ComboBox1->selectByCode(itemNumber(defTypeOfFrameType(frameType)));
}

void TForm1::ComboBox1Change()
{
    if (ComboBox1->currentIndex() == itemNumber(DefType::Creature)) {
        ComboBox3->setEnabled(true);
        ComboBox3->selectByCode(itemNumber(CreatureType::Priest));
    } else {
        ComboBox3->setEnabled(false);
    }
}

void TForm1::CB4Click()
{
    Edit1->setEnabled(CB4->isChecked());
    Edit2->setEnabled(CB4->isChecked());
}

void TForm1::switchOffsetEdit(QLineEdit* edit)
{
    // Both flags flip; they start in step with the unchecked box, so the box stays usable
    // exactly while its check box is checked. A typed number is lost either way.
    const bool enabled = !edit->isEnabledTo(edit->parentWidget());
    edit->setEnabled(enabled);
    edit->setReadOnly(!edit->isReadOnly());
    edit->setText(enabled ? QStringLiteral("0") : QStringLiteral("Auto"));
}

void TForm1::CB5Click()
{
    switchOffsetEdit(Edit5);
}

void TForm1::CB6Click()
{
    switchOffsetEdit(Edit6);
}

void TForm1::BitBtn2Click()
{
    if (const auto files = ask(SaveDialog1))
        Edit3->setText(files->first());
}

void TForm1::WizardButtonClick()
{
    if (!project_.frames.empty() &&
        !dialogs_.question(QStringLiteral("list of bmp will be clear, continue?"), QStringLiteral("Warning")))
        return;
    // The wizard starts from an empty list: unsaved work is offered a save first.
    if (!keepOrDiscardChanges())
        return;
    runHandler([this] {
        const std::unique_ptr<QDialog> wizard = wizardFactory(*this);
        wizard->exec();
    });
}

void TForm1::createHelpWindow()
{
    if (helpWindow_)
        return;
    helpWindow_ = helpFactory(*this);
    // Closing the main window ends the program, even with the help window open.
    helpWindow_->setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm1::helpClick()
{
    createHelpWindow();
    if (!helpWindow_->isVisible())
        placeBeside(*helpWindow_, *this);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void TForm1::SeparatorRefresh()
{
    Label8->setText(QString::number(project_.frames.separatorCount()));
}

void TForm1::refreshListBox()
{
    QStringList texts;
    QList<bool> checked;
    texts.reserve(static_cast<qsizetype>(project_.frames.size()));
    for (const auto& entry : project_.frames.entries()) {
        texts.append(QString::fromStdString(entry.text));
        checked.append(entry.checked);
    }
    const auto selection = project_.frames.selection();
    ListBox1->setRows(texts, checked, selection ? static_cast<int>(*selection) : -1);
    showProjectFacts();
    showChangedState(); // every change to the list ends here
}

void TForm1::setCheckBox(QCheckBox* box, bool checked)
{
    if (box->isChecked() != checked)
        box->setChecked(checked);
}

void TForm1::introduceErrors(const QString& intro, const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& failure) {
        throw Error(intro.arg(QString::fromUtf8(failure.what())).toStdString());
    }
}

void TForm1::showBitmapSize(const std::string& entryText)
{
    BitmapInfo info;
    introduceErrors(QStringLiteral("Nie można odczytać wymiarów obrazu: %1"),
                    [&] { info = readFrameInfo(frameSource(project_, entryText)); });
    Edit1->setText(QString::number(static_cast<std::uint32_t>(info.width)));
    Edit2->setText(QString::number(static_cast<std::uint32_t>(info.height)));
}

void TForm1::runHandler(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& failure) {
        dialogs_.error(QString::fromUtf8(failure.what()));
    }
}

void TForm1::setGauge(int value)
{
    // The gauge shows values above 100 as 100. A new build takes the place of the last one's
    // written path.
    if (value > 0 && Gauge1->format() != QStringLiteral("%p%")) {
        previewFailureShown_ = false;
        Gauge1->setFormat(QStringLiteral("%p%"));
        Gauge1->setToolTip(kGaugeToolTip);
    }
    if (value > 0)
        Gauge1->setProperty("showsFindings", false);
    Gauge1->setValue(std::clamp(value, 0, 100));
}

void TForm1::resetGauge()
{
    previewFailureShown_ = false;
    Gauge1->setValue(0);
    Gauge1->setFormat(QStringLiteral("%p%"));
    Gauge1->setToolTip(kGaugeToolTip);
}

void TForm1::showWrittenPath(const std::filesystem::path& output, const QString& mapping)
{
    // The gauge rests at 0 after a build: its text names the file written, shortened in the
    // middle when it does not fit, in full in the tooltip with how far colours were moved.
    const QString path = QString::fromStdString(displayPath(std::filesystem::absolute(output)));
    const QString text = QStringLiteral("Zapisano: ") + path;
    const int room = Gauge1->contentsRect().width() - 8;
    Gauge1->setFormat(Gauge1->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    Gauge1->setToolTip(mapping.isEmpty() ? path : path + QLatin1Char('\n') + mapping);
    Gauge1->setProperty("showsFindings", false);
}

void TForm1::showStopped()
{
    Gauge1->setValue(0);
    Gauge1->setFormat(QStringLiteral("Budowanie przerwane: nic nie zapisano"));
    Gauge1->setToolTip(kGaugeToolTip);
}

} // namespace spritel::ui
