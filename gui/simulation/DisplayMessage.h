#pragma once

// One SMS that the module sent, as a small read-only box in the simulation window's strip. Its
// menu deletes it (through the window, once the menu has closed) or shows its details.

#include <QDateTime>
#include <QString>
#include <QTextEdit>

class frmSimulation;

class DisplayMessage : public QTextEdit {
    Q_OBJECT

public:
    DisplayMessage(const QString& phone, frmSimulation* window, const QDateTime& created, int id,
                   QWidget* parent = nullptr);

    const QString phone;

public slots:
    QDateTime getDateTime() const { return created; }
    void delete_msg();
    void details_msg();
    int getID() const { return id; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    frmSimulation* window;
    const QDateTime created;
    const int id;
};
