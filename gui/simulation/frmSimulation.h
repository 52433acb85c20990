#pragma once

// Stand-in for the modem simulator window until it is built: it is handed the serial line and
// shows its name.

#include <QDialog>

#include <memory>

class QIODevice;
class Ui_frmSimulation;

class frmSimulation : public QDialog {
    Q_OBJECT

public:
    explicit frmSimulation(QWidget* parent = nullptr);
    ~frmSimulation() override;

    QIODevice* device() const { return line; }

public slots:
    void setCommParam(QIODevice* device);

private:
    std::unique_ptr<Ui_frmSimulation> ui;
    QIODevice* line = nullptr; // owned by the main window
};
