#pragma once

#include "engine/RefPtr.h"

#include <cstddef>
#include <vector>

namespace eng {

class Label;
class Node;

// Labels whose pictures a screen wants ready at the window's scale before
// they are first drawn. In a window smaller than the frame every picture is
// drawn from a copy at the view's scale; a label's picture is made and copied
// at its first drawing, so the first slide onto a page full of labels pays
// for all of them in one frame. A screen built in one frame queues its labels
// here instead (collect) and readies them a few a frame (prepare), within a
// budget of time each, so that neither its build nor a slide pays for them
// all at once. What a label shows does not depend on when its copy is made.
class LabelCopyQueue {
public:
    // Queues every label under root (root included) for its copy at scale.
    // Labels added to the tree later are not queued.
    void collect(Node* root, float scale);
    // Readies queued labels (their picture, then its copy) until budgetMs of
    // work is done, at least one; labels that have left the scene or have a
    // copy meanwhile are skipped. True while labels are still queued.
    bool prepare(double budgetMs);
    size_t getQueuedCount() const { return labels_.size() - next_; }
    float getScale() const { return scale_; }

private:
    void gather(Node* node);
    std::vector<RefPtr<Label>> labels_;
    size_t next_ = 0;
    float scale_ = 1.0f;
};

}  // namespace eng
