{ A program built against units of another interface version: it starts the
  platform the way those units would. }
program other_version;
function tessella_pc_start(Version, ArgCount: LongInt; Args: PPChar; HaltProc: Pointer): LongInt;
  cdecl; external 'tessella_pc';
begin
  Halt(tessella_pc_start(0, argc, argv, nil));
end.
