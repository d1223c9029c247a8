/*
 * Builds the help window, a fixed picture beside a read-only text, and swaps that text for a
 * file's contents when there is one. The constructor fills the memo with built-in lines, so it
 * holds text before the first show. Each non-spontaneous show event runs FormShow(), which reads
 * the file afresh and hands its lines to setMemoLines() only once the whole read has succeeded. A
 * failure before that goes to the dialogs object.
 */
#include "ui/Unit3.h"

#include "ui/dialogs.h"
#include "ui/help_file_text.h"
#include "ui/help_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShowEvent>

#include <utility>

namespace spritel::ui {

namespace {

constexpr int kClientWidth = 827;
constexpr int kClientHeight = 579;
constexpr int kPictureWidth = 409;

const QString kHelpFileName = QStringLiteral("help.txt");

} // namespace

TForm3::TForm3(QString startDirectory, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      startDirectory_(std::move(startDirectory)),
      dialogs_(dialogs)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Pomoc programu Spritel"));
    setFixedSize(kClientWidth, kClientHeight);

    // The picture keeps its own size from the top-left corner; what passes the column is cut.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kPictureWidth, kClientHeight);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);
    Image1->setPixmap(QPixmap(QStringLiteral(":/help/help_picture.png")));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The memo takes the width the picture leaves: 827 - 409 = 418 pixels.
    Memo1->setGeometry(kPictureWidth, 0, kClientWidth - kPictureWidth, kClientHeight);
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(11);
    Memo1->setFont(memoFont);
    Memo1->setReadOnly(true);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Sub-items start with a tab: indent them a little, not by a whole default tab stop.
    Memo1->setTabStopDistance(QFontMetricsF(memoFont).horizontalAdvance(QLatin1Char(' ')) * 6);
    setMemoLines(builtInHelpLines());
}

void TForm3::FormShow()
{
    const QString path = QDir(startDirectory_).filePath(kHelpFileName);
    const QFileInfo info(path);
    // A missing file is not reported: the memo keeps what it holds, which may be the text of a
    // file read at an earlier show.
    if (!info.exists())
        return;
    const auto cannotRead = [&](const QString& reason) {
        dialogs_.error(QStringLiteral("Nie można odczytać pliku pomocy %1: %2. Tekst pomocy zostaje bez zmian.")
                           .arg(QDir::toNativeSeparators(path), reason));
    };
    if (!info.isFile())
        return cannotRead(QStringLiteral("to nie jest plik"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead(file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll() can return an empty array both for an empty file and for a failed read; error()
    // tells the two apart.
    if (file.error() != QFileDevice::NoError)
        return cannotRead(file.errorString());
    setMemoLines(helpFileLines(bytes));
}

QStringList TForm3::memoLines() const
{
    const QString text = Memo1->toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo is answered with no
    // lines. A list of one empty line passed to setMemoLines() therefore comes back as an empty
    // list.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void TForm3::setMemoLines(const QStringList& lines)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm3::showEvent(QShowEvent* event)
{
    // A spontaneous show is the system restoring a minimised window, not a new showing.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

} // namespace spritel::ui
