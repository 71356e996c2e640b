#include "base/Logging.h"

Q_LOGGING_CATEGORY(lcBase, "vantrel.base")
Q_LOGGING_CATEGORY(lcImaging, "vantrel.imaging")
Q_LOGGING_CATEGORY(lcScene, "vantrel.scene")
Q_LOGGING_CATEGORY(lcFaces, "vantrel.faces")
Q_LOGGING_CATEGORY(lcEditor, "vantrel.editor")
Q_LOGGING_CATEGORY(lcText, "vantrel.text")
Q_LOGGING_CATEGORY(lcApp, "vantrel.app")
