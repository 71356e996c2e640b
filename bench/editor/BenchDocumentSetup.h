#pragma once
#include "base/Prompts.h"
#include "editor/ImageDocument.h"

#include <QPointF>
#include <QTemporaryDir>

// The measured document: a 3000 x 3000 noise picture with two 1000 x 1000 noise layers,
// one plain at (300, 300) and one at (1200, 1200) turned 30 degrees and clipped to a
// free-hand outline of 2000 points (selected); recomposed once.
void fillBenchDocument(ImageDocument &document);
// That document's turned, clipped 1000 x 1000 layer at position (its centre 500, 500
// further), selected.
void addTurnedClippedLayer(ImageDocument &document, QPointF position);

// That document in a temporary history folder. Benchmarks answer no questions: a
// message box would have stopped a user, so what was measured was not the work, and the
// run ends loudly.
struct FilledBenchDocument {
    QTemporaryDir work;
    SilentPrompts prompts;
    ImageDocument document{work.path(), prompts};

    FilledBenchDocument() { fillBenchDocument(document); }
    ~FilledBenchDocument()
    {
        if (!prompts.lastMessage().isEmpty())
            qFatal("unexpected message: %s", qPrintable(prompts.lastMessage()));
    }
};
