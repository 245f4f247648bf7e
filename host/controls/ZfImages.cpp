#include "host/controls/ZfImages.h"

#include "host/db/ZfError.h"

#include <QFileInfo>

TZfImageList::TZfImageList(QObject *owner) : QObject(owner) {}

int TZfImageList::Add(const QIcon &icon) {
  icons << icon;
  return int(icons.size()) - 1;
}

QSize TZfImageList::ImageSize() const { return type == zitLarge ? QSize(24, 24) : QSize(16, 16); }

QStringList ZfRecordActionImages() {
  return {QStringLiteral("FIRST"),  QStringLiteral("PRIOR"),   QStringLiteral("NEXT"), QStringLiteral("LAST"),
          QStringLiteral("INSERT"), QStringLiteral("DELETE"),  QStringLiteral("EDIT"), QStringLiteral("POST"),
          QStringLiteral("CANCEL"), QStringLiteral("REFRESH"), QStringLiteral("TRASH")};
}

QStringList ZfCommandImages() {
  return {QStringLiteral("FINESTRA"), QStringLiteral("TABELLA"), QStringLiteral("STAMPA")};
}

QStringList ZfDefaultImageNames() {
  return ZfRecordActionImages() + ZfCommandImages() +
         QStringList{QStringLiteral("DUPLICAZIONE"),  QStringLiteral("SELECTALL"), QStringLiteral("DESELECTALL"),
                     QStringLiteral("INVERTISELECT"), QStringLiteral("CERCA"),     QStringLiteral("GUIDA"),
                     QStringLiteral("SEGRETERIA")};
}

QIcon ZfDefaultImage(const QString &name) {
  const QString path = QStringLiteral(":/icons/%1.svg").arg(name.toLower());
  if (!ZfDefaultImageNames().contains(name.toUpper()) || !QFileInfo::exists(path))
    throw EZfInternalError(QStringLiteral("Immagine %1 non disponibile.").arg(name));
  return QIcon(path);
}

void LoadDefaultImages(TZfImageList *imageList, const QStringList &names, TZfImageType type) {
  // Look every name up first: an unknown name leaves the list as it was.
  QList<QIcon> icons;
  for (const QString &name : names) icons << ZfDefaultImage(name);
  imageList->SetImageType(type);
  for (const QIcon &icon : icons) imageList->Add(icon);
}
