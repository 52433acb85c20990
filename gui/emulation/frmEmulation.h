#pragma once

// Stand-in for the emulation window until it is built: it takes over the connection from the main
// window and shows the station it is connected to.

#include "toolHandOver.h"

#include <QDialog>

#include <memory>

class Ui_frmEmulation;

class frmEmulation : public QDialog {
    Q_OBJECT

public:
    explicit frmEmulation(QWidget* parent = nullptr);
    ~frmEmulation() override;

    const ToolHandOver& handOver() const { return given; }

public slots:
    virtual void setCommParam(int protocol, runoServis* runoServicePtr, QString stationName, QTcpSocket* sock,
                              QString p, int id);

private:
    std::unique_ptr<Ui_frmEmulation> ui;
    ToolHandOver given;
};
