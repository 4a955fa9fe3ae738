{ A unit of a screen without fields in use: each procedure ends at once. }
program empty_main;
uses Crt, Tessella, EMPTY;
begin
  AddItem;
  ChangeItem;
  ShowItem;
  WriteLn('done');
end.
