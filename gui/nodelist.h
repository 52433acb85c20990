#pragma once

// The GPRS nodes as shown in a two-column list: "Name", "IP address".

#include "nodefile.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace nodelist {

enum Column { NameColumn = 0, AddressColumn = 1 };

void show(QTreeWidget& list, const QList<Node>& nodes);
QTreeWidgetItem* append(QTreeWidget& list, const Node& node);
QList<Node> nodesOf(const QTreeWidget& list);

} // namespace nodelist
