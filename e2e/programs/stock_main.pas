{ The worked example's unit in use: a new item entered, then shown. }
program stock_main;
uses Crt, Tessella, STOCK;
var
  Values: Text;
begin
  ClrScr;
  Price := 0;
  Item := '';
  AddItem;
  ShowItem;
  Assign(Values, 'values.txt');
  Rewrite(Values);
  WriteLn(Values, 'Price=', Price:0:2);
  WriteLn(Values, 'Item=', Item);
  Close(Values);
end.
