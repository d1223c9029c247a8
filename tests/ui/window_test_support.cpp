/*
 * Prepares files for tests of the main window, imitates the user's mouse, drop and combo box
 * actions, and reads the results back. The frame list can be read both from the window's own data
 * and from the rows of ListBox1, so a test can check that the two agree.
 */
#include "tests/ui/window_test_support.h"

#include "core/bitmap.h"
#include "core/file_io.h"
#include "ui/check_list_box.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <algorithm>

namespace spritel::ui::test {

QString writeBmp(const QString& folder, const QString& name, int width, int height, int paletteShift)
{
    Bitmap bitmap(width, height);
    for (int i = 0; i < 256; ++i) {
        // With paletteShift 12, entry 0 is grey 12 and entry 255 is 127 + 12 = 139; the cap takes
        // effect only for shifts above 128.
        const auto grey = static_cast<std::uint8_t>(std::min(255, i / 2 + paletteShift));
        bitmap.palette[static_cast<std::size_t>(i)] = {grey, grey, grey, 0};
    }
    // The remainder is 0..6, so adding 1 keeps index 0 out of the pattern: at x = 1, y = 1 the
    // index is 1 + 3 = 4.
    for (int y = 1; y < height; ++y)
        for (int x = 1; x < width; ++x)
            bitmap.at(x, y) = static_cast<std::uint8_t>(1 + (x + 2 * y) % 7);
    const QString path = QDir(folder).filePath(name);
    writeBitmap(pathFromText(path.toStdString()), bitmap);
    return path;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

QByteArray crlfLines(const QStringList& lines)
{
    // join() puts CR LF only between lines, so the last one needs its own; an empty list still
    // gives one CR LF.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool dropOnList(TForm1& form, const QStringList& files)
{
    const QPoint onList = form.ListBox1->geometry().center();
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    data.setUrls(urls);
    // sendEvent runs the handlers before it returns, so `data` may live on the stack.
    QDragEnterEvent enter(onList, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent dropped(onList, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &dropped);
    return dropped.isAccepted();
}

QStringList entryTexts(const TForm1& form)
{
    QStringList texts;
    for (const auto& entry : form.frameList().entries())
        texts.append(QString::fromStdString(entry.text));
    return texts;
}

QStringList rowTexts(const TForm1& form)
{
    QStringList texts;
    for (int row = 0; row < form.ListBox1->count(); ++row)
        texts.append(form.ListBox1->item(row)->text());
    return texts;
}

QList<bool> rowMarks(const TForm1& form)
{
    QList<bool> marks;
    for (int row = 0; row < form.ListBox1->count(); ++row)
        marks.append(form.ListBox1->item(row)->checkState() == Qt::Checked);
    return marks;
}

void choose(QComboBox* box, int index)
{
    // Setting the index from code does not emit activated(), which Qt keeps for the user's choice,
    // so it is emitted by hand, after the index is in place for the handlers to read.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void clickRow(TForm1& form, int row)
{
    const QRect rect = form.ListBox1->visualItemRect(form.ListBox1->item(row));
    QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 40, rect.center().y()));
}

void clickMark(TForm1& form, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(form.ListBox1);
    option.rect = form.ListBox1->visualItemRect(form.ListBox1->item(row));
    // Without HasCheckIndicator the style reserves no room for a check box and there would be no
    // rectangle to click in.
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect mark =
        form.ListBox1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, form.ListBox1);
    QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {}, mark.center());
}

CurrentDirectoryGuard::CurrentDirectoryGuard() : saved_(QDir::currentPath()) {}

CurrentDirectoryGuard::~CurrentDirectoryGuard()
{
    // As a destructor this also runs when a failed check returns from the test early.
    QDir::setCurrent(saved_);
}

} // namespace spritel::ui::test
