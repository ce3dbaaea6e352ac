      DOUBLE PRECISION FUNCTION DPOLYV( N, C, X )
*     The polynomial C( 1 ) + C( 2 )*X + ... + C( N )*X**( N-1 ),
*     term by term.
      INTEGER            N
      DOUBLE PRECISION   C( N ), X
      INTEGER            K
      DPOLYV = 0.0D0
      DO 10 K = N, 1, -1
         DPOLYV = DPOLYV + C( K )*X**( K-1 )
   10 CONTINUE
      RETURN
      END
