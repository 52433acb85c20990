#pragma once

// A configuration sheet: the settings of the form, or of a comparison, grouped by the editor's
// tabs, with where they came from, as a standalone HTML file or as A4 pages (PDF or a printer)
// with a page header and page numbers. Secrets are always masked in a sheet: it is meant to be
// handed on.

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QPagedPaintDevice;
class QPainter;

class ConfigurationSheet {
    Q_DECLARE_TR_FUNCTIONS(ConfigurationSheet)

public:
    // Where one column of values came from.
    struct Source {
        QString heading; // over its values: "Value", "Left", "Right"
        QString source;  // "The form", "The module", a file's path
        QString station;
        QString model;
        QString version;
        QDateTime when; // when it was read
    };

    struct Row {
        QString caption;
        QString key;
        QStringList values; // one text per source, masked where secret
        QString status;     // empty when the sheet has no status column
    };

    struct Tab {
        QString caption;
        QList<Row> rows;
    };

    QString title;
    QList<Source> sources;
    bool withStatus = false;
    QDateTime made = QDateTime::currentDateTime();
    QList<Tab> tabs;

    // The values of `key` as a sheet shows them: joined, or masked when the key is a secret.
    static QString valueText(const QString& key, const QStringList& values);

    // A standalone HTML document (UTF-8); every text from a module or a file is escaped.
    QString html() const;
    // Paints every page: the header (title, sources, date), the settings, "Page N of M".
    // The painter is active on the device.
    void paint(QPagedPaintDevice& device, QPainter& painter) const;

    enum class Format { Pdf, Html };
    // PDF unless the name ends in .html or .htm.
    static Format formatOf(const QString& path);
    // Writes the sheet to `path` (A4 for PDF); the reason when it could not, nothing on success.
    std::optional<QString> write(const QString& path) const;
};
