#pragma once

// The settings dialog: serial device and speed, TCP port, the two GPRS passwords and the list of
// GPRS nodes. "Apply" stores everything and emits updateIPs(); "Cancel" stores nothing.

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

private:
    QStringList storePasswords();
    void showPasswordNote();

    std::unique_ptr<Ui_frmSettings> ui;
    bool passwordsRemembered = false;
    QString storedUserPassword;
    QString storedRootPassword;
};
