// The build button: settings from the controls, the build on the core, progress and messages.
#include "ui/back2.h"

#include "compile/def_build.h"
#include "core/file_io.h"
#include "ui/build_gauge.h"
#include "ui/busy_run.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <atomic>
#include <filesystem>
#include <optional>

namespace spritel::ui {

namespace {

// The window's texts for the build's own outcomes.
constexpr const char* kEmptyListText = "Please enter files for compile";
constexpr const char* kAttentionCaption = "!Atantion";
constexpr const char* kContinueQuestion = "Do you wnat continue?";
constexpr const char* kPaletteWarningCaption = "Atantion!";
constexpr const char* kStopQuestion = "Przerwać budowanie? Nic nie zostanie zapisane.";
constexpr const char* kStopCaption = "Budowanie";

// What the build reports goes to the gauge, Label8 and message boxes. The build runs on a worker
// thread: every report is handed to the window's thread, in the order it was made, and the
// questions wait there for the user's answer.
class WindowReporter : public BuildReporter {
public:
    WindowReporter(TForm1& window, Dialogs& dialogs, std::function<void(int)> gauge)
        : window_(window), dialogs_(dialogs), gauge_(std::move(gauge))
    {
    }

    void progress(const BuildProgress& progress) override
    {
        for (const int value : gaugeValues(progress))
            postToThread(&window_, [gauge = gauge_, value] { gauge(value); });
    }

    void groupCount(std::size_t count) override
    {
        postToThread(window_.Label8, [label = window_.Label8, count] { label->setText(QString::number(count)); });
    }

    void paletteWarning(const PaletteMismatch& mismatch) override
    {
        callOnThread(&window_, [&] {
            dialogs_.message(QStringLiteral("Wrong palette in %1 Frame").arg(mismatch.position),
                             QString::fromLatin1(kPaletteWarningCaption));
        });
    }

    bool continueAfterPaletteWarnings() override
    {
        bool answer = false;
        callOnThread(&window_, [&] {
            answer = dialogs_.question(QString::fromLatin1(kContinueQuestion), QString::fromLatin1(kAttentionCaption));
        });
        return answer;
    }

    // The user pressed Escape or asked to close a window; `closeWindow`: the main window.
    // Called on the window's thread while the build runs.
    void askToStop(bool closeWindow)
    {
        if (closeWindow)
            closeAsked_ = true;
        stopAsked_ = true;
    }

    // The question waits for the build's next step, so a build that has ended is never stopped.
    bool stopRequested() override
    {
        if (!stopAsked_.exchange(false))
            return false;
        bool stop = false;
        callOnThread(&window_, [&] { stop = dialogs_.question(QString::fromUtf8(kStopQuestion), QString::fromUtf8(kStopCaption)); });
        if (!stop)
            closeAsked_ = false;
        return stop;
    }

    // The user asked to close the window during the build and did not take it back.
    bool closeWindow() const { return closeAsked_; }

private:
    TForm1& window_;
    Dialogs& dialogs_;
    std::function<void(int)> gauge_;
    std::atomic<bool> stopAsked_ = false;
    std::atomic<bool> closeAsked_ = false;
};

// How far true-colour frames' colours moved, for the gauge's tooltip.
QString mappingText(const MappingSummary& mapping)
{
    if (mapping.frames == 0)
        return {};
    return QStringLiteral("Klatki w pełnym kolorze: %1, przesunięcie kolorów średnio %2, najwyżej %3 (odległość RGB)")
        .arg(mapping.frames)
        .arg(mapping.meanDistance, 0, 'f', 1)
        .arg(mapping.largestDistance, 0, 'f', 1);
}

std::string text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

} // namespace

BuildSettings TForm1::settingsFromControls() const
{
    BuildSettings settings;
    settings.frameType = ComboBox2->currentIndex();
    settings.defType = ComboBox1->currentIndex();
    settings.creatureType = ComboBox3->currentIndex();
    settings.defPath = text(Edit3);
    settings.shadow = CB2->isChecked();
    settings.border = CB3->isChecked();
    settings.fixedSize = CB4->isChecked();
    settings.width = text(Edit1);
    settings.height = text(Edit2);
    settings.nameMask = text(Edit4);
    settings.paletteCheck = CheckBox2->isChecked();
    settings.offsetXOn = CB5->isChecked();
    settings.offsetYOn = CB6->isChecked();
    settings.offsetX = text(Edit5);
    settings.offsetY = text(Edit6);
    return settings;
}

// True-colour frames need a palette: the first 8-bit frame's, or one the user chooses once.
// Runs on the build's thread; the dialogs run on the window's.
bool TForm1::choosePaletteIfNeeded()
{
    if (!needsPaletteFile(project_))
        return true;
    std::optional<QStringList> files;
    callOnThread(this, [&] {
        dialogs_.message(QStringLiteral("Klatki w pełnym kolorze trzeba przenieść na paletę 256 kolorów, a na "
                                        "liście nie ma klatki 8-bitowej: wybierz plik palety."),
                         QStringLiteral("Paleta"));
        files = ask(PaletteDialog);
    });
    if (!files)
        return false;
    project_.colours.paletteFile = pathFromText(files->first().toStdString());
    return true;
}

void TForm1::Button1Click()
{
    runHandler([this] {
        project_.settings = settingsFromControls();
        // The build runs beside the event loop: the window repaints (gauge, Label8) while it
        // takes no input until the build ends.
        WindowReporter reporter(*this, dialogs_, [this](int value) { setGauge(value); });
        BuildResult result;
        building_ = true;
        try {
            introduceErrors(QStringLiteral("Nie można utworzyć pliku DEF: %1"), [&] {
                runWithInputBlocked(
                    [&] {
                        if (choosePaletteIfNeeded())
                            result = buildDef(project_, reporter);
                        else
                            result.outcome = BuildOutcome::Cancelled;
                    },
                    [&](StopAsk ask) { reporter.askToStop(ask.closing && ask.window == this); });
            });
        } catch (...) {
            building_ = false;
            resetGauge(); // no DEF was written: the gauge shows no progress
            throw;
        }
        building_ = false;
        if (result.addsFinalSeparator) {
            project_.frames.appendSeparator();
            refreshListBox();
        }
        if (reporter.closeWindow())
            postToThread(this, [this] { close(); });
        if (result.outcome == BuildOutcome::Stopped)
            showStopped();
        if (result.outcome == BuildOutcome::EmptyList)
            dialogs_.message(QString::fromLatin1(kEmptyListText), QString::fromLatin1(kAttentionCaption));
        if (result.outcome == BuildOutcome::Built)
            showWrittenPath(result.output, mappingText(result.mapping));
    });
}

} // namespace spritel::ui
