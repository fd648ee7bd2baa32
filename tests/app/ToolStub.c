/* A tool for the launcher tests: tool_stub <exit code> <delay ms> <text> [file]
   waits, prints the text, creates the file when named and exits with the code;
   with "ask" as text it waits for a line of input first. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 100;
    Sleep((DWORD)atoi(argv[2]));
    if (strcmp(argv[3], "ask") == 0)
    {
        char answer[16];
        printf("Overwrite (Yes/No/All)? ");
        if (!fgets(answer, sizeof answer, stdin))
            printf("no input\n");
    }
    else
        printf("%s\n", argv[3]);
    if (argc > 4)
    {
        FILE* file = fopen(argv[4], "w");
        if (file)
            fclose(file);
    }
    return atoi(argv[1]);
}
