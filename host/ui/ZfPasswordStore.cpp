#include "host/ui/ZfPasswordStore.h"

TZfPasswordStore::~TZfPasswordStore() = default;
