#pragma once

#include <string>

class CommandHost;
class EditorTabs;
class OutputPane;

// The Generate Code command on the current project: save it, check its
// design, generate its header, source and demonstration texts, write every
// project's solution file and put each text into the open tab of its file
// ("{name}_api.h", "{name}_api.c", "{name}_api_demo.c"). Files on disk change
// only when the tabs are saved. Nothing happens without a current project.
//
// The output pane ends with "Start Generating...\r\n" followed by either
// "Successfully Generated!\r\n" or the one message of the failure: a design
// rule, or a text that the generators could not complete. After a failure
// no tab and no other project's solution file is touched. A file without an
// editor tab to take its text gets its NotGeneratedText line instead, and
// then success is not reported.
void RunGenerateCode(CommandHost& host, OutputPane& output, EditorTabs& tabs);

// The output line of a generated file that no editor tab took.
std::string NotGeneratedText(const std::string& fileName);
