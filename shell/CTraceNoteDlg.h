#pragma once
// Asks for the text of a note to add to a log window.
#include <QDialog>

class QLineEdit;

class CTraceNoteDlg : public QDialog
{
public:
    enum : int { IDD = 266, IDC_NOTE = 1152 };

    explicit CTraceNoteDlg(QWidget* pParent = nullptr);

    // The text entered; set when OK closes the dialog.
    QString GetNote() const { return m_strNote; }
    void accept() override;

private:
    QLineEdit* m_pEdit;
    QString m_strNote;
};
