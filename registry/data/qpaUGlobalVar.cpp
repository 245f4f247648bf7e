#include "registry/data/qpaUGlobalVar.h"

const int nQpaStandardNationId = 1;
