// The build button: settings from the controls, the build on the core, progress and messages.
#include "ui/back2.h"

#include "compile/def_build.h"
#include "core/file_io.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

namespace spritel::ui {

namespace {

// The window's texts for the build's own outcomes.
constexpr const char* kEmptyListText = "Please enter files for compile";
constexpr const char* kAttentionCaption = "!Atantion";
constexpr const char* kContinueQuestion = "Do you wnat continue?";
constexpr const char* kPaletteWarningCaption = "Atantion!";

// What the build reports goes to the gauge, Label8 and message boxes.
class WindowReporter : public BuildReporter {
public:
    WindowReporter(Dialogs& dialogs, std::function<void(int)> gauge, QLabel* groupCountLabel)
        : dialogs_(dialogs), gauge_(std::move(gauge)), groupCountLabel_(groupCountLabel)
    {
    }

    void gauge(int value) override { gauge_(value); }

    void groupCount(std::size_t count) override
    {
        groupCountLabel_->setText(QString::number(count));
        groupCountLabel_->repaint();
    }

    void paletteWarning(const PaletteMismatch& mismatch) override
    {
        dialogs_.message(QStringLiteral("Wrong palette in %1 Frame").arg(mismatch.position),
                         QString::fromLatin1(kPaletteWarningCaption));
    }

    bool continueAfterPaletteWarnings() override
    {
        return dialogs_.question(QString::fromLatin1(kContinueQuestion), QString::fromLatin1(kAttentionCaption));
    }

private:
    Dialogs& dialogs_;
    std::function<void(int)> gauge_;
    QLabel* groupCountLabel_;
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
bool TForm1::choosePaletteIfNeeded()
{
    if (!needsPaletteFile(project_))
        return true;
    dialogs_.message(QStringLiteral("Klatki w pełnym kolorze trzeba przenieść na paletę 256 kolorów, a na liście "
                                    "nie ma klatki 8-bitowej: wybierz plik palety."),
                     QStringLiteral("Paleta"));
    const auto files = execute(PaletteDialog, dialogs_);
    if (!files)
        return false;
    project_.colours.paletteFile = pathFromText(files->first().toStdString());
    return true;
}

void TForm1::Button1Click()
{
    runHandler([this] {
        project_.settings = settingsFromControls();
        if (!choosePaletteIfNeeded())
            return;
        WindowReporter reporter(dialogs_, [this](int value) { setGauge(value); }, Label8);

        BuildResult result;
        try {
            result = buildDef(project_, reporter);
        } catch (...) {
            refreshListBox(); // the build may have appended its final separator entry
            throw;
        }
        refreshListBox();
        if (result.outcome == BuildOutcome::EmptyList)
            dialogs_.message(QString::fromLatin1(kEmptyListText), QString::fromLatin1(kAttentionCaption));
        if (result.outcome == BuildOutcome::Built)
            showWrittenPath(result.output, mappingText(result.mapping));
    });
}

} // namespace spritel::ui
