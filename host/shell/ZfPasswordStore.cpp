#include "host/shell/ZfPasswordStore.h"

TZfPasswordStore::~TZfPasswordStore() = default;
