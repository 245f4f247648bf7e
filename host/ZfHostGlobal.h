#pragma once

#include <QtCore/qglobal.h>

#if defined(ZFHOST_LIBRARY)
#define ZFHOST_EXPORT Q_DECL_EXPORT
#else
#define ZFHOST_EXPORT Q_DECL_IMPORT
#endif
