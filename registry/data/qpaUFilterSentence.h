#pragma once

#include <QString>

// A filter's description (one "KEY=value" line per step of the filter wizard) as the sentence the user reads:
// "Alunni dell'anno scolastico 2025/2026, della classe 1A (sede RMIC8AB001 - Centrale), in ordine di cognome e
// nome. Non si inseriscono nuove persone: il filtro impone condizioni." A description that is not made of such
// lines (a guardian's own filter) is returned as it is.
QString QpaFilterSentence(const QString &description);
