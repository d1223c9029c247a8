#include "ui/check_list_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace spritel::ui {

namespace {

constexpr int kRowHeight = 13;

class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kRowHeight);
        return size;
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
    auto* style = new SmallIndicators(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
    connect(this, &QListWidget::itemSelectionChanged, this, &CheckListBox::userSelected);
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
        const QSignalBlocker blocker(this);
        clear();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            auto* item = new QListWidgetItem(texts[i]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(i < checked.size() && checked[i] ? Qt::Checked : Qt::Unchecked);
            addItem(item);
        }
    }
    setSelectedRow(selected);
}

void CheckListBox::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key(), event->modifiers());
    QListWidget::keyPressEvent(event);
}

} // namespace spritel::ui
