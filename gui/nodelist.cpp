/*
 * Copies GPRS nodes between a two-column QTreeWidget and a Node list. show clears the widget and
 * refills it through append, one top-level item per node, and nodesOf reads the items back in row
 * order.
 */
#include "nodelist.h"

#include <QTreeWidget>

namespace nodelist {

void show(QTreeWidget& list, const QList<Node>& nodes) {
    list.clear();
    for (const Node& node : nodes)
        append(list, node);
}

QTreeWidgetItem* append(QTreeWidget& list, const Node& node) {
    // The item is created with the list as its parent, and the list takes ownership of it.
    return new QTreeWidgetItem(&list, {node.name, node.address});
}

QList<Node> nodesOf(const QTreeWidget& list) {
    QList<Node> nodes;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list.topLevelItem(i);
        nodes.append({item->text(NameColumn), item->text(AddressColumn)});
    }
    return nodes;
}

} // namespace nodelist
