#pragma once

#include <QByteArray>
#include <QString>

// Reads a terrain catalogue: every "row" element describes one contour tile (type 0) or
// road-network block (type 1) by its attributes, and goes straight into its store. Other
// elements and text are ignored. Runs on the caller's thread.
class QXXMLParser
{
public:
    enum Type : qint64 { ContourCatalogue = 0, RoadNetworkCatalogue = 1 };
    static constexpr int kRowsPerSave = 100;

    explicit QXXMLParser(const QByteArray &data) : m_data(data) {}

    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }

    // False when the document is not well formed; rows read before the error stay saved.
    bool startParser();
    int rowsSaved() const { return m_rowsSaved; }
    QString errorString() const { return m_error; }

private:
    QByteArray m_data;
    qint64 m_type = ContourCatalogue;
    int m_rowsSaved = 0;
    QString m_error;
};
