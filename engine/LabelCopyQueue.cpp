/*
 * Walks a node tree for its labels, then works through them a few per call; next_ marks the first
 * unhandled slot, and the list empties only once next_ reaches its end.
 */
#include "engine/LabelCopyQueue.h"

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Texture.h"

#include <chrono>

namespace eng {

void LabelCopyQueue::collect(Node* root, float scale) {
    // An unfinished list is kept and appended to, and its remaining labels then take the new scale
    // too.
    if (next_ >= labels_.size()) {
        labels_.clear();
        next_ = 0;
    }
    scale_ = scale;
    gather(root);
}

void LabelCopyQueue::gather(Node* node) {
    if (!node) return;
    if (auto* label = dynamic_cast<Label*>(node)) labels_.push_back(refOf(label));
    for (const RefPtr<Node>& child : node->getChildren()) gather(child.get());
}

bool LabelCopyQueue::prepare(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    bool worked = false;
    while (next_ < labels_.size()) {
        // Skipped labels leave worked false, so even a zero budget gets one copy made before the
        // clock can stop the loop.
        if (worked && std::chrono::duration<double, std::milli>(Clock::now() - began).count() >= budgetMs)
            break;
        RefPtr<Label> label = std::move(labels_[next_++]);
        // A label the screen has let go of waits for nothing.
        if (!label || !label->getParent()) continue;
        Texture* picture = label->getRenderedTexture();
        if (!picture || picture->hasScaledSurface(scale_)) continue;
        picture->getScaledSurface(scale_);
        worked = true;
    }
    if (next_ >= labels_.size()) {
        labels_.clear();
        next_ = 0;
    }
    return next_ < labels_.size();
}

}  // namespace eng
