#pragma once

#include <QList>
#include <QString>

// The registry's message catalogue. Every text that the registry's code shows, raises or uses as a caption,
// title or label comes from here. A text is loaded at the moment of use through Qt's translation machinery
// (context "qpaUKonst", the entry's name as disambiguation), so a translation file replaces it without a code
// change. Texts with %s/%d are templates for Format.
namespace qpaUKonst {

// Coded messages: a first line "#QPA-Wnnn" (refusal the user can act upon) or "#QPA-ZFnn" (program
// configuration error), then the message.
QString _qpa_00003();
QString _qpa_00004();
QString _qpa_00005();
QString _qpa_00006();
QString _qpa_00007();
QString _qpa_00008();
QString _qpa_00900();
QString _qpa_00901();

// Plain messages, questions, window titles and fixed list entries.
QString _qpa_01002();
QString _qpa_01003();
QString _qpa_01004();
QString _qpa_01005();
QString _qpa_01006();
QString _qpa_01007();
QString _qpa_01008();
QString _qpa_01009();
QString _qpa_01010();
QString _qpa_01011();
QString _qpa_01012();
QString _qpa_01013();
QString _qpa_01014();
QString _qpa_01015();
QString _qpa_01016();
QString _qpa_01017();
QString _qpa_01018();
QString _qpa_01019();
QString _qpa_01030();
QString _qpa_01040();
QString _qpa_01041();
QString _qpa_01045();

// Labels: column titles, names of filter conditions, category names.
QString _qpa_02001();
QString _qpa_02002();
QString _qpa_02003();
QString _qpa_02004();
QString _qpa_02005();
QString _qpa_02006();
QString _qpa_02007();
QString _qpa_02008();
QString _qpa_02009();
QString _qpa_02010();
QString _qpa_02011();
QString _qpa_02012();
QString _qpa_02013();
QString _qpa_02014();
QString _qpa_02015();
QString _qpa_02016();
QString _qpa_02017();
QString _qpa_02018();
QString _qpa_02019();
QString _qpa_02020();
QString _qpa_02021();
QString _qpa_02022();
QString _qpa_02023();
QString _qpa_02024();
QString _qpa_02025();
QString _qpa_02026();
QString _qpa_02027();
QString _qpa_02028();
QString _qpa_02029();
QString _qpa_02030();
QString _qpa_02031();

struct TQpaKonstEntry {
  QString name;
  int id;  // identifier of the text in the module's string table
  QString source;
  QString (*load)();
};

// Every entry in name order, for tests and translation tools.
const QList<TQpaKonstEntry> &Entries();

}  // namespace qpaUKonst
