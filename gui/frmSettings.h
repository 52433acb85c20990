#pragma once

// The settings dialog: serial device (chosen from the ports found or typed) and speed, TCP port, the two GPRS passwords and the list of
// GPRS nodes. "Apply" stores everything and emits updateIPs(); "Cancel" stores nothing.

#include "serialPorts.h"

#include <QDialog>

#include <memory>

class Ui_frmSettings;

class frmSettings : public QDialog {
    Q_OBJECT

public:
    explicit frmSettings(QWidget* parent = nullptr);
    ~frmSettings() override;

signals:
    void updateIPs();

public slots:
    void saveSettings();
    void addIP();
    void removeIP();
    void languageChange();

protected:
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    QStringList storePasswords();
    void showPasswordNote();
    void listSerialPorts(const QString& device);
    void describeSerialPort(const QString& device);

    std::unique_ptr<Ui_frmSettings> ui;
    bool passwordsRemembered = false;
    QString storedUserPassword;
    QString storedRootPassword;
    QList<serialports::Port> ports; // as listed when the dialog opened
};
