#pragma once

#include "DesignTree.h"

#include <string>
#include <vector>

// Compares the root's items with the projects: labels, kinds, images, data
// and order. The first difference found, or "" when tree and records agree.
std::string CompareTreeWithRecords(const DesignTree& tree, DesignTree::Item root,
                                   const std::vector<const ProjectRecord*>& projects);
