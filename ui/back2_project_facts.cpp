// What the main window shows of the project besides its entries: each separator's group number,
// entries whose file is missing, and what the lint finds before a build (on the gauge).
#include "ui/back2.h"

#include "core/file_io.h"
#include "core/frame_source.h"
#include "core/group_names.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/polish_counts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>

#include <system_error>

namespace spritel::ui {

namespace {

const QColor kMissingFileColour(200, 0, 0);

} // namespace

void TForm1::showProjectFacts()
{
    const FrameList& list = project_.frames;
    const BuildSettings settings = settingsFromControls();

    const auto numbers = shownGroupNumbers(settings.creatureType, list.groupNumbers(), list.separatorCount());
    const QSignalBlocker quiet(ListBox1); // a colour or a tooltip is no change of a mark
    std::size_t group = 0;
    for (std::size_t i = 0; i < list.size() && static_cast<int>(i) < ListBox1->count(); ++i) {
        QListWidgetItem* item = ListBox1->item(static_cast<int>(i));
        if (list[i].isSeparator()) {
            ListBox1->setRowNote(static_cast<int>(i), group < numbers.size()
                                                          ? QStringLiteral("grupa %1").arg(numbers[group])
                                                          : QStringLiteral("grupa ?"));
            ++group;
            continue;
        }
        // Taken from the project's folder, as the build takes it.
        const auto path = frameSource(project_, list[i].text).file;
        std::error_code ec;
        const bool missing = !std::filesystem::exists(path, ec);
        item->setForeground(missing ? QBrush(kMissingFileColour) : QBrush());
        item->setToolTip(missing ? QStringLiteral("Brak pliku: %1").arg(QString::fromStdString(displayPath(path)))
                                 : QString());
    }

    LintInput input;
    input.project = project_;
    input.project.settings = settings;
    // In the window a finding's place is the entry's position in the list.
    for (std::size_t i = 0; i < list.size(); ++i)
        input.entryLines.push_back(i + 1);
    try {
        findings_ = lintProject(input);
    } catch (const std::exception&) { // memory: nothing to show rather than a wrong list
        findings_.clear();
    }
    showFindingsOnGauge();
}

void TForm1::showFindingsOnGauge()
{
    std::size_t errors = 0;
    QStringList lines;
    for (const Finding& finding : findings_) {
        const bool error = finding.severity == Severity::Error;
        errors += error ? 1 : 0;
        const QString place = finding.line > 0 ? QStringLiteral("Pozycja %1").arg(finding.line) : QStringLiteral("Projekt");
        lines.append(QStringLiteral("%1 (%2): %3")
                         .arg(place, error ? QStringLiteral("błąd") : QStringLiteral("uwaga"),
                              QString::fromStdString(finding.message)));
    }
    const std::size_t warnings = findings_.size() - errors;
    const bool showsFindings = Gauge1->property("showsFindings").toBool();
    if (findings_.empty()) {
        if (showsFindings) {
            Gauge1->setFormat(QStringLiteral("%p%"));
            Gauge1->setToolTip(kGaugeToolTip);
        }
        Gauge1->setProperty("showsFindings", false);
        return;
    }
    // The gauge rests at 0 until a build: its text counts the findings, its tooltip lists them.
    Gauge1->setFormat(QStringLiteral("Przed tworzeniem: %1, %2")
                          .arg(polishCount(errors, "błąd", "błędy", "błędów"),
                               polishCount(warnings, "uwaga", "uwagi", "uwag")));
    Gauge1->setToolTip(kGaugeToolTip + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
    Gauge1->setProperty("showsFindings", true);
}

void TForm1::watchProjectFacts()
{
    // Settings change the group numbers and the findings: looked at again once the user pauses.
    factsTimer_ = new QTimer(this);
    factsTimer_->setSingleShot(true);
    factsTimer_->setInterval(300);
    connect(factsTimer_, &QTimer::timeout, this, [this] {
        // A build reads the project on its own thread meanwhile; its end shows the list again.
        if (building_)
            return;
        showProjectFacts();
    });
    auto later = [this] { factsTimer_->start(); };
    for (ComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        connect(box, &QComboBox::currentIndexChanged, this, later);
        connect(box, &ComboBox::userChanged, this, later);
    }
    for (QCheckBox* box : {CB2, CB3, CB4, CB5, CB6, CheckBox2})
        connect(box, &QCheckBox::toggled, this, later);
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        connect(edit, &QLineEdit::textChanged, this, later);
}

} // namespace spritel::ui
