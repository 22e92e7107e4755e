#pragma once
// The CSV column mapping dialog (TFCsvMap): which column of the file holds the date, the
// amount (or money out and money in), the description and the reference; the separator,
// decimal mark, date order and header row. Opens on what was remembered for the account or
// worked out from the file, shows the file's first rows, and hands back the mapping on OK.

#include <memory>
#include <QDialog>
#include <QStringList>

#include "core/import/csv_reader.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mintor::forms {

class WindowLife;

class TFCsvMap : public QDialog {
    Q_OBJECT
public:
    // lines: the file as read; mapping: the starting point.
    TFCsvMap(const QStringList& lines, const CsvMapping& mapping, QWidget* parent = nullptr);
    ~TFCsvMap() override;
    // The mapping the dialog shows (what OK hands back).
    CsvMapping mapping() const;

    QComboBox* SepCombo;
    QComboBox* DecimalCombo;
    QComboBox* DatesCombo;
    QCheckBox* HeaderChk;
    QComboBox* DateColCombo;
    QComboBox* AmountColCombo;
    QComboBox* DebitColCombo;
    QComboBox* CreditColCombo;
    QComboBox* DescColCombo;
    QComboBox* RefColCombo;
    QPlainTextEdit* SampleMemo;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    std::unique_ptr<WindowLife> life_;
    void fill_columns();
    QStringList lines_;
    CsvMapping start_;
};

}  // namespace mintor::forms
