#pragma once

#include "host/forms/ZfDialog.h"
#include "registry/data/qpaDAnaImport.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Importa": pupils and their parents from a spreadsheet saved as CSV. The user chooses the file, maps its columns to
// the fields (the mapping the column names suggest, or one saved before), looks at the preview line by line (new,
// the same as a person of the registry, refused with the reason; a similar person to decide about), and imports:
// one transaction with progress and Annulla, then what was created, linked and skipped, also in a CSV beside the file.
class TfmQpaImporta : public TfmZfDialog {
  Q_OBJECT

 public:
  explicit TfmQpaImporta(QWidget *owner = nullptr);
  ~TfmQpaImporta() override;

  // Reads the file named in edFile and proposes the mapping of its columns.
  void ReadFile();
  // Matches every line with the mapping shown and fills the preview.
  void Preview();
  // Writes the previewed lines; a cancel or an error leaves the database as it was.
  void Import();
  void SaveMapping();
  void LoadMapping();

  QLineEdit *edFile;
  QPushButton *buSfoglia;
  QPushButton *buLeggi;
  QTableWidget *twMappatura;
  QPushButton *buCaricaMappatura;
  QPushButton *buSalvaMappatura;
  QPushButton *buAnteprima;
  QTableWidget *twAnteprima;
  QPushButton *buImporta;
  QPlainTextEdit *mmEsito;

 private:
  TqpaImportMapping shownMapping() const;
  void showMapping(const TqpaImportMapping &mapping);
  void showPreview();
  // The user's choice on the candidates of the preview, into the analysed rows.
  void takeDecisions();

  std::unique_ptr<TqpaImportFile> file;
  std::unique_ptr<TqpaAnaImport> import;
  std::vector<std::pair<size_t, int>> previewPersons;  // preview line → (row, role)
  QString previewedMapping;
};
