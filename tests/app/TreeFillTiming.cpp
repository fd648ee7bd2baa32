// Times the fill of a tree-view control with the items of large designs
// under Wine: 100 and 2,000 packets of 20 fields. Prints the time per item;
// not a test (no clock decides anything).

#include "TreeViewDesignTree.h"

#include "ModelFixtures.h"

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Builds a project "Big" with no head fields and the given number of packets, each holding
// fieldsPerPacket four-byte unsigned int fields; packet p gets the type "0x" plus p+1 in decimal,
// so packet 9 gets "0x10".
ProjectRecord Design(int packets, int fieldsPerPacket)
{
    std::vector<PacketRecord> list;
    for (int p = 0; p < packets; ++p)
    {
        std::vector<FieldRecord> fields;
        for (int f = 0; f < fieldsPerPacket; ++f)
            fields.push_back(IntField("F" + std::to_string(f), "unsigned int", "4"));
        list.push_back(Packet("P" + std::to_string(p), "0x" + std::to_string(p + 1), std::move(fields)));
    }
    return Project("Big", {}, std::move(list));
}

// Only AddProjectItems is timed: the root is appended before the counter starts and deleted after
// it stops, so each round fills an empty control and the setup and teardown stay out of the
// figure.
double FillSeconds(HWND hWndTree, ProjectRecord& project)
{
    CTreeViewDesignTree tree(hWndTree);
    auto data = std::make_unique<TreeItemData>();
    data->kind = TREE_ROOT;
    DesignTree::Item root = tree.Append(nullptr, kRootLabel, std::move(data), 0);
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    AddProjectItems(tree, root, project);
    ::QueryPerformanceCounter(&end);
    tree.Delete(root);
    return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

int main()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    HWND hWndTree = ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_POPUP | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, 0, 0,
                                      300, 400, nullptr, nullptr, nullptr, nullptr);
    // Exits with 1 when the control cannot be created, and prints nothing.
    if (!hWndTree)
        return 1;
    for (int packets : {100, 2000})
    {
        ProjectRecord project = Design(packets, 20);
        // The per-item figure divides by this count: 3 plus 21 per packet, so 100 packets give
        // 2,103 items.
        long items = 3L + packets * 21L;
        // The shortest of three rounds is kept, so one slow round does not raise the figure.
        double best = 1e9;
        for (int round = 0; round < 3; ++round)
        {
            double seconds = FillSeconds(hWndTree, project);
            best = seconds < best ? seconds : best;
        }
        std::printf("%d packets of 20 fields: %ld items, %.3f ms, %.2f us per item\n", packets, items, best * 1e3,
                    best * 1e6 / static_cast<double>(items));
    }
    ::DestroyWindow(hWndTree);
    return 0;
}
