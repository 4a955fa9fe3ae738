{ Both units together: console output and line input, two fields, and the
  values written to a file for the test to read. }
program console_fields;
uses Crt, Tessella;
var
  Name: string[12];
  Tx_Price: string[8];
  Price: Real;
  Item: string[6];
  PriceKey, ItemKey: Word;
  Code: Integer;
  Values: Text;
begin
  ClrScr;
  TextColor(Yellow);
  TextBackground(Blue);
  Write('Name? ');
  ReadLn(Name);
  NormVideo;
  WriteLn('Hello, ', Name, '!');
  Wrttxt(1, 5, 7, 'Price:');
  Wrttxt(1, 6, 7, 'Item:');
  Tx_Price := '';
  PriceKey := getfield(10, 5, Reverse, 8, REALS, '', Tx_Price);
  Val(Tx_Price, Price, Code);
  Item := 'old';
  ItemKey := getfield(10, 6, Reverse, 10, STRINGS, '', Item);
  GotoXY(1, 8);
  Write('X=', WhereX, ' Y=', WhereY);
  Assign(Values, 'values.txt');
  Rewrite(Values);
  WriteLn(Values, 'name=', Name);
  WriteLn(Values, 'price=', Price:0:2, ' key=', PriceKey);
  WriteLn(Values, 'item=', Item, ' key=', ItemKey, ' length=', Length(Item));
  WriteLn(Values, 'keys=', Confirm, ' ', Cancel, ' ', KeyMapOn);
  WriteLn(Values, 'types=', BYTES, ' ', SHORTINTS, ' ', INTEGERS, ' ', WORDS, ' ', LONGINTS, ' ',
          REALS, ' ', BOOLEANS, ' ', STRINGS, ' ', ENGLISH, ' ', DATE, ' ', TIME, ' ', Reverse);
  Close(Values);
end.
