/*
 * A list with check marks, compact rows and an optional note at the right end of each row. The
 * delegate draws the note from data stored in the item, while a proxy style shrinks the check
 * boxes to fit. Changes made through the class's own setters run with the widget's signals
 * blocked, so the userSelected and userToggled signals stay quiet for them. Code that changes
 * items directly has to block the signals itself, as showProjectFacts() does.
 */
#include "ui/check_list_box.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyledItemDelegate>

#include <algorithm>

namespace spritel::ui {

namespace {

constexpr int kRowHeight = 13;
// A role of its own, so the note never mixes with the row's text or its check state.
constexpr int kNoteRole = Qt::UserRole + 1;

// Rows 13 pixels high, with the row's note drawn at its right end on the row's background.
class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kRowHeight);
        return size;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString note = index.data(kNoteRole).toString();
        if (note.isEmpty())
            return;
        const bool selected = option.state & QStyle::State_Selected;
        // The 8 pixels are the two 4-pixel margins taken off again when the text is drawn.
        const int width = option.fontMetrics.horizontalAdvance(note) + 8;
        // At the visible right end: a separator's row is wider than the list.
        QRect place = option.rect;
        if (const auto* view = qobject_cast<const QAbstractScrollArea*>(option.widget))
            place.setRight(std::min(place.right(), view->viewport()->rect().right()));
        // Keeps the note from starting left of its row when the list is narrow. With the right
        // edge at 199 and a width of 48, it starts at 151.
        place.setLeft(std::max(option.rect.left(), place.right() - width));
        painter->save();
        // Covers the end of a long row text, which the base class has already painted, so the two
        // don't overlap.
        painter->fillRect(place, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(place.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, note);
        painter->restore();
    }
};

// Check boxes small enough for the 13-pixel rows.
class SmallIndicators : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
            return kRowHeight - 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new FixedRowHeight(this));
    // The proxy takes ownership of its base style, so it gets a fresh one of the same name instead
    // of the application's own. setStyle() takes no ownership, hence the parent below.
    auto* style = new SmallIndicators(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
    connect(this, &QListWidget::itemSelectionChanged, this, &CheckListBox::userSelected);
    // itemChanged comes for a change of any item data, not just the mark, which is why notes and
    // colours are set with signals blocked.
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { emit userToggled(row(item), item->checkState() == Qt::Checked); });
}

int CheckListBox::selectedRow() const
{
    const auto items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void CheckListBox::setSelectedRow(int row)
{
    // Silences what the list itself emits; its selection model still works, so the view follows
    // the new row.
    const QSignalBlocker blocker(this);
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        setCurrentRow(-1);
    }
}

void CheckListBox::setRows(const QStringList& texts, const QList<bool>& checked, int selected)
{
    {
        // Without this, clearing the old rows could report a selection change that the user never
        // made.
        const QSignalBlocker blocker(this);
        clear();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            auto* item = new QListWidgetItem(texts[i]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Rows beyond the end of `checked` start unchecked.
            item->setCheckState(i < checked.size() && checked[i] ? Qt::Checked : Qt::Unchecked);
            addItem(item);
        }
    }
    setSelectedRow(selected);
}

void CheckListBox::setRowNote(int row, const QString& note)
{
    if (QListWidgetItem* it = item(row)) {
        const QSignalBlocker blocker(this); // a note is no change of the row's mark
        it->setData(kNoteRole, note.isEmpty() ? QVariant() : QVariant(note));
    }
}

QString CheckListBox::rowNote(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(kNoteRole).toString() : QString();
}

void CheckListBox::keyPressEvent(QKeyEvent* event)
{
    // Sent before the list handles the key, so a handler that rebuilds the rows, as deletion does,
    // has finished by then.
    emit keyDown(event->key(), event->modifiers());
    QListWidget::keyPressEvent(event);
}

} // namespace spritel::ui
