// spritel-gui: the desktop program. Starts the main window (and the hidden help window) and runs
// until the main window is closed.
#include "core/file_io.h"
#include "core/memory_reuse.h"
#include "core/output_file.h"
#include "decode/def_reader.h"
#include "deflist/deflist.h"
#include "ui/app_icon.h"
#include "ui/back2.h"
#include "ui/check_list_box.h"
#include "ui/def_viewer.h"
#include "ui/qt_dialogs.h"
#include "ui/translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>
#include <QStyleFactory>
#include <QTimer>

#include <string>

namespace {

// A DEF file named on the command line opens in the DEF viewer instead: told by its ".def"
// extension, or by its bytes reading as a DEF file.
bool isDefArgument(const QString& argument)
{
    const QFileInfo file(argument);
    if (file.suffix().compare(QStringLiteral("def"), Qt::CaseInsensitive) == 0)
        return true;
    try {
        spritel::outlineDefFile(spritel::pathFromText(file.absoluteFilePath().toStdString()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Saves a picture of `window` to `target` once it is shown and quits.
void saveScreenshotAndQuit(QWidget& window, const QString& target)
{
    QTimer::singleShot(300, &window, [&window, target] {
        const bool saved = window.grab().save(target, "PNG");
        QApplication::exit(saved ? 0 : 1);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    spritel::keepFreedMemoryForReuse();
    spritel::removeStagedFilesOnSignals(); // a closed session leaves no temporary file behind
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spritel"));
    QApplication::setApplicationVersion(QStringLiteral(SPRITEL_VERSION));
    // One look on every desktop, so the fixed places of the controls fit everywhere.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    spritel::ui::installPolishQtTranslations();
    QApplication::setWindowIcon(spritel::ui::applicationIcon()); // the help window's too

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Compiles lists of 256-colour BMP frames into DEF files."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("deflist"), QStringLiteral("A DefList (.h3l) to open, or a DEF file to view."),
                                 QStringLiteral("[deflist]"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Select the first entry, save a picture of the main window to <png> and quit."),
                                        QStringLiteral("png"));
    parser.addOption(screenshot);
    parser.process(app);

    spritel::ui::QtDialogs dialogs;
    // A relative path names a file from the folder the program was started in: it is made
    // absolute before anything (a dialog, a load) moves the current directory.
    QStringList arguments = parser.positionalArguments();
    if (!arguments.isEmpty())
        arguments.first() = QFileInfo(arguments.first()).absoluteFilePath();
    if (!arguments.isEmpty() && isDefArgument(arguments.first())) {
        // The viewer alone; a file it cannot show ends the program after the error box.
        spritel::ui::DefViewer viewer(dialogs);
        if (!viewer.openFile(arguments.first()))
            return 1;
        viewer.show();
        if (parser.isSet(screenshot))
            saveScreenshotAndQuit(viewer, QFileInfo(parser.value(screenshot)).absoluteFilePath());
        return QApplication::exec();
    }

    spritel::ui::TForm1 Form1(dialogs);
    Form1.rememberBetweenRuns(std::make_unique<QSettings>(QStringLiteral("Spritel"), QStringLiteral("spritel-gui")));
    Form1.createHelpWindow();
    if (!arguments.isEmpty())
        Form1.openDefListFile(arguments.first());
    Form1.show();

    if (parser.isSet(screenshot)) {
        const QString target = QFileInfo(parser.value(screenshot)).absoluteFilePath();
        // Selected as by the user, so the preview shows the first frame.
        if (Form1.ListBox1->count() > 0)
            Form1.ListBox1->setCurrentRow(0);
        saveScreenshotAndQuit(Form1, target);
    }
    return QApplication::exec();
}
